#pragma once
// Scene queries and collision filtering, acting on the current world's physics world. Queries
// allocate nothing and see the world as it was after the last step (plus colliders added since).
#include <cstdint>
#include <limits>

#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction : int {
    UseGlobal = 0,  // Physics::queriesHitTriggers()
    Ignore = 1,
    Collide = 2,
};

struct Physics {
    // Every layer but "Ignore Raycast" (2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Closest hit along the ray within maxDistance on the layers of layerMask. The direction
    // need not be normalised; a zero or non-finite ray finds nothing. A cast that finds nothing
    // leaves `hit` empty (no collider, zero normal), never the result of an earlier cast.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` from origin along direction; the hit distance is how far its
    // centre travelled. Colliders the sphere already overlaps at the start are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Casts ignore triggers unless asked: the global default is false.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Contacts and trigger notifications between two colliders, kept until one is destroyed
    // (deactivation does not clear it).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    // Global and symmetric, for every physics world; layers outside 0..31 are refused.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

}  // namespace engine
