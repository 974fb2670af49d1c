#pragma once
// Internal: turns the contact manifolds of a step into enter / stay / exit and collision-enter
// notifications. Pairs are buffered during the step and delivered after it from a snapshot; every
// delivery first checks that both colliders are still alive and simulated, so callbacks may
// destroy, disable or move anything.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
struct Collision;
}  // namespace engine

namespace engine::physics_detail {

class Backend;
struct ColliderProxy;

class ContactTracker {
  public:
    explicit ContactTracker(Backend& backend);

    // Reads this step's manifolds and works out the notifications (nothing is called yet).
    void Collect(btDispatcher& dispatcher);
    // Calls the behaviours.
    void Dispatch();
    // Drops every pair of a collider that left the world, without notifications.
    void Forget(const Collider& collider);

  private:
    struct Point {
        std::uint64_t a = 0, b = 0;  // collider keys, a < b
        bool trigger = false;
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        Vector3 point;
        Vector3 normal;  // towards a
        float separation = 0;
        Vector3 relativeVelocity;  // b's velocity minus a's, before the step
    };
    struct Pair {
        std::uint64_t a = 0, b = 0;
        bool trigger = false;
        Ref<Collider> ca, cb;
        std::uint32_t first = 0, count = 0;  // its points in points_ (current step only)
    };
    enum class Kind : std::uint8_t { Enter, Stay, Exit, CollisionEnter };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        std::uint32_t first = 0, count = 0;
    };

    static bool Less(const Point& x, const Point& y);
    static bool PairLess(const Pair& x, const Pair& y);
    void AddPoint(ColliderProxy* p0, ColliderProxy* p1, const btManifoldPoint& mp, bool trigger);
    void DeliverTrigger(Kind kind, Collider& self, Collider& other);
    void DeliverCollision(Collider& self, Collider& other, const Event& e, bool flip);
    template <class Fn>
    void ForReceivers(Collider& self, Collider& other, const char* what, Fn&& call);

    Backend& backend_;
    std::vector<Point> points_;
    std::vector<Pair> pairs_;  // touching after the last step, sorted
    std::vector<Pair> next_;
    std::vector<Event> events_;
};

}  // namespace engine::physics_detail
