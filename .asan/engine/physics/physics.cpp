/*
 * Forwards queries, filters and gravity to the backend of the current world, looked up anew in
 * each call that needs it. Without a backend, casts miss and gravity has a default. The trigger
 * default and the layer table sit outside any backend, so they can be changed with no world
 * present.
 */
#include "engine/physics/physics.h"

#include <string>

#include "engine/base/log.h"
#include "engine/physics/backend.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {
bool g_queriesHitTriggers = false;

// UseGlobal is resolved here at call time, so the backend receives a plain bool.
bool HitTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return g_queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    physics_detail::Backend* b = physics_detail::CurrentBackend();
    if (b && b->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit))
        return true;
    // The backend writes the hit only on success, so a miss has to clear what the caller passed
    // in.
    hit = {};
    return false;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    physics_detail::Backend* b = physics_detail::CurrentBackend();
    // A null hit asks for the yes or no answer alone and skips filling in the details.
    return b &&
           b->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    physics_detail::Backend* b = physics_detail::CurrentBackend();
    if (b && b->SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers),
                           hit))
        return true;
    hit = {};
    return false;
}

bool Physics::queriesHitTriggers() {
    return g_queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    g_queriesHitTriggers = hit;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) {
        Log("Physics.IgnoreCollision: refused (needs two different colliders)");
        return;
    }
    if (physics_detail::Backend* backend = physics_detail::CurrentBackend())
        backend->SetIgnored(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    physics_detail::Backend* backend = physics_detail::CurrentBackend();
    // Pairs are looked up by collider key, and the null tests come first because KeyOf takes a
    // reference.
    return a && b && backend &&
           backend->IsIgnored(physics_detail::KeyOf(*a), physics_detail::KeyOf(*b));
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Layers index a 32-bit mask, so 31 is the last one accepted.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log("Physics.IgnoreLayerCollision: refused layers " + std::to_string(layerA) + " and " +
            std::to_string(layerB));
        return;
    }
    // The table stores "collides", hence the negation. It is updated before RefreshPairs so that
    // the current world's pairs are judged by the new rule.
    physics_detail::SetLayersCollide(layerA, layerB, !ignore);
    if (physics_detail::Backend* backend = physics_detail::CurrentBackend())
        backend->RefreshPairs();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !physics_detail::LayersCollide(layerA, layerB);
}

Vector3 Physics::gravity() {
    physics_detail::Backend* b = physics_detail::CurrentBackend();
    // Callers get ordinary downward gravity when no world exists.
    return b ? b->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 g) {
    if (!g.isFinite()) {
        Log("Physics.SetGravity: refused a non-finite gravity");
        return;
    }
    if (physics_detail::Backend* b = physics_detail::CurrentBackend()) b->SetGravity(g);
}

}  // namespace engine
