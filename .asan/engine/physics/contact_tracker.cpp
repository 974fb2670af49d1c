/*
 * Turns Bullet's contact points into enter, stay and exit callbacks. Collect() flattens the
 * manifolds into sorted points, groups them into pairs and compares these with the pairs of the
 * previous call to queue events. Dispatch() then delivers each event to both sides. Events index
 * into the point list, so they must be dispatched before the next Collect() rebuilds both lists.
 * Since callbacks can destroy objects, liveness is tested again between deliveries.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/backend.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// Solid contacts count from this separation, like the engine's contact offset; triggers need a
// real overlap.
constexpr float kTouchDistance = 0.01f;

// A collider without an owner counts as still; otherwise the velocity saved before the step is
// used.
Vector3 VelocityOf(const ColliderProxy& c) {
    return c.owner ? FromBt(c.owner->preStepVelocity) : Vector3::zero();
}

}  // namespace

ContactTracker::ContactTracker(Backend& backend) : backend_(backend) {
    // Room for a busy level's contacts up front, so the step does not allocate as they grow.
    points_.reserve(1024);
    // Both pair lists get the same room because Collect() swaps them.
    pairs_.reserve(512);
    next_.reserve(512);
    events_.reserve(512);
}

bool ContactTracker::Less(const Point& x, const Point& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.trigger < y.trigger;
}

// Must order exactly as Less() does, because pairs are built from points sorted by that function
// and then merged using this one.
bool ContactTracker::PairLess(const Pair& x, const Pair& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.trigger < y.trigger;
}

void ContactTracker::AddPoint(ColliderProxy* p0, ColliderProxy* p1, const btManifoldPoint& mp,
                              bool trigger) {
    Point pt;
    const std::uint64_t k0 = KeyOf(*p0->collider);
    const std::uint64_t k1 = KeyOf(*p1->collider);
    // The lower key becomes side a, so a pair looks the same whichever way round Bullet lists its
    // bodies. With keys 9 and 4, the collider with key 4 is a and the normal is negated.
    const bool swap = k1 < k0;
    ColliderProxy* first = swap ? p1 : p0;
    ColliderProxy* second = swap ? p0 : p1;
    pt.a = swap ? k1 : k0;
    pt.b = swap ? k0 : k1;
    pt.trigger = trigger;
    pt.ca = first->collider;
    pt.cb = second->collider;
    // Bullet's normal points from body 1 to body 0.
    const btVector3 n = mp.m_normalWorldOnB;
    // After the possible negation the normal points towards side a, and the relative velocity
    // below is likewise b minus a.
    pt.normal = FromBt(swap ? -n : n);
    pt.point = FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * btScalar(0.5));
    pt.separation = mp.getDistance();
    pt.relativeVelocity = VelocityOf(*second) - VelocityOf(*first);
    points_.push_back(pt);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& mp = m->getContactPoint(k);
            // Colliders are looked up for each point, since the part index may differ within one
            // manifold.
            ColliderProxy* c0 = ResolvePart(o0, mp.m_index0);
            ColliderProxy* c1 = ResolvePart(o1, mp.m_index1);
            // Filters may have changed since Bullet made the point.
            if (!c0 || !c1 || !PairAllowed(*c0, *c1)) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Distance is positive across a gap, so a gap of 0.005 counts for a solid pair but not
            // when either side is a trigger.
            if (mp.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            AddPoint(c0, c1, mp, trigger);
        }
    }
    // Sorting brings a pair's points together even when they come from several manifolds, so the
    // grouping below need only look at the last pair. It also leaves next_ in the order the merge
    // relies on.
    std::sort(points_.begin(), points_.end(), Less);

    next_.clear();
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
        const Point& p = points_[i];
        if (!next_.empty() && next_.back().a == p.a && next_.back().b == p.b &&
            next_.back().trigger == p.trigger) {
            ++next_.back().count;
            continue;
        }
        // A pair refers to its points as a run in points_: two points of one pair followed by one
        // of another give first 0, count 2 and first 2, count 1.
        Pair pair;
        pair.a = p.a;
        pair.b = p.b;
        pair.trigger = p.trigger;
        pair.ca = p.ca;
        pair.cb = p.cb;
        pair.first = i;
        pair.count = 1;
        next_.push_back(pair);
    }

    // Both lists are sorted: one merge pass gives the enters, stays and exits.
    events_.clear();
    // With old pairs P, Q and new pairs Q, R, the pass finds P gone, Q kept and R fresh. The
    // trigger flag is part of the order, so a pair that turns from solid to trigger ends as one
    // and starts as the other.
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < next_.size()) {
        if (j == next_.size() || (i < pairs_.size() && PairLess(pairs_[i], next_[j]))) {
            const Pair& gone = pairs_[i++];
            // Solid pairs report only their start, so their end and their continuation below queue
            // nothing.
            if (gone.trigger) events_.push_back({Kind::Exit, gone.ca, gone.cb, 0, 0});
        } else if (i == pairs_.size() || PairLess(next_[j], pairs_[i])) {
            const Pair& fresh = next_[j++];
            events_.push_back({fresh.trigger ? Kind::Enter : Kind::CollisionEnter, fresh.ca,
                               fresh.cb, fresh.first, fresh.count});
        } else {
            const Pair& kept = next_[j++];
            ++i;
            if (kept.trigger) events_.push_back({Kind::Stay, kept.ca, kept.cb, 0, 0});
        }
    }
    // The new pairs become the baseline for the next call, and swapping keeps the capacity of both
    // lists.
    pairs_.swap(next_);
}

// Dropping the pairs here means no exit is queued for them later, and a contact found again counts
// as new. Erasing keeps the remaining order, which the merge needs.
void ContactTracker::Forget(const Collider& collider) {
    const std::uint64_t key = KeyOf(collider);
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == key || p.b == key; });
}

template <class Fn>
void ContactTracker::ForReceivers(Collider& self, Collider& other, const char* what, Fn&& call) {
    GameObject* objects[2] = {self.gameObject(), nullptr};
    // A collider may sit on a different object from its body; then both objects hear the event,
    // the collider's own first. When they are the same, the second slot stays null so nothing is
    // called twice.
    if (Rigidbody* rb = Backend::OwnerOf(self); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        const auto& components = go->components();
        const std::size_t n = components.size();  // behaviours added by a callback wait
        // The current size is tested as well because a callback may shrink the list.
        for (std::size_t k = 0; k < n && k < components.size(); ++k) {
            // Any callback may have destroyed either collider, which ends delivery for both
            // objects.
            if (!Backend::IsLive(&self) || !Backend::IsLive(&other)) return;
            // Disabled behaviours hear it too, so they can enable themselves.
            Component* c = components[k].get();
            if (!c->isBehaviour() || c->isBeingDestroyed()) continue;
            auto* b = static_cast<Behaviour*>(c);
            go->world().Guard(b, what, [&] { call(*b); });
        }
    }
}

void ContactTracker::DeliverTrigger(Kind kind, Collider& self, Collider& other) {
    switch (kind) {
        case Kind::Enter:
            ForReceivers(self, other, "OnTriggerEnter",
                         [&](Behaviour& b) { b.OnTriggerEnter(other); });
            break;
        case Kind::Stay:
            ForReceivers(self, other, "OnTriggerStay",
                         [&](Behaviour& b) { b.OnTriggerStay(other); });
            break;
        case Kind::Exit:
            ForReceivers(self, other, "OnTriggerExit",
                         [&](Behaviour& b) { b.OnTriggerExit(other); });
            break;
        // Dispatch() sends this kind to DeliverCollision(), so the case merely completes the
        // switch.
        case Kind::CollisionEnter:
            break;
    }
}

// Points are stored as seen from side a; flip is set when self is side b, and negates the normals
// and relative velocity to match.
void ContactTracker::DeliverCollision(Collider& self, Collider& other, const Event& e, bool flip) {
    Collision c;
    c.collider = &other;
    c.rigidbody = Backend::OwnerOf(other);
    // A pair with six points passes on the first four of its run.
    const std::uint32_t n = std::min<std::uint32_t>(e.count, Collision::kMaxContacts);
    for (std::uint32_t k = 0; k < n; ++k) {
        const Point& p = points_[e.first + k];
        c.points[k] = {p.point, flip ? -p.normal : p.normal, p.separation, &self, &other};
    }
    c.contactCount = static_cast<int>(n);
    if (n > 0) {
        const Vector3 rel = points_[e.first].relativeVelocity;
        c.relativeVelocity = flip ? -rel : rel;
    }
    ForReceivers(self, other, "OnCollisionEnter", [&](Behaviour& b) { b.OnCollisionEnter(c); });
}

void ContactTracker::Dispatch() {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // The event is copied, so no reference into the queue is held while callbacks run.
        const Event e = events_[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!Backend::IsLive(a) || !Backend::IsLive(b)) continue;
        if (e.kind == Kind::CollisionEnter) {
            DeliverCollision(*a, *b, e, false);
            // Side a's callbacks may have destroyed a collider, so both are tested again before
            // side b hears.
            if (Backend::IsLive(a) && Backend::IsLive(b)) DeliverCollision(*b, *a, e, true);
        } else {
            DeliverTrigger(e.kind, *a, *b);
            if (Backend::IsLive(a) && Backend::IsLive(b)) DeliverTrigger(e.kind, *b, *a);
        }
    }
    events_.clear();
}

}  // namespace engine::physics_detail
