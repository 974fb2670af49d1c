#pragma once
// Internal: the exact first contact of a moving sphere with one triangle, for the sphere casts
// against triangle meshes (Bullet's general convex cast costs far more per triangle).
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// A sphere that starts within this gap of a triangle (or overlapping it) does not hit it, as
// with Bullet's casts, which stop advancing at this distance.
inline constexpr btScalar kSweepContactGap = 0.001f;

struct SphereSweepHit {
    btScalar fraction = 1;      // of the motion, in (0, 1]
    btVector3 point{0, 0, 0};   // the contact point on the triangle
    btVector3 normal{0, 1, 0};  // unit, from the triangle towards the sphere's centre
};

// The sphere of `radius` centred at `from` moves by `motion`. True when it touches the triangle
// (either side) at a fraction below `maxFraction`; `hit` then holds that contact.
bool SweepSphereTriangle(const btVector3& from, const btVector3& motion, btScalar radius,
                         const btVector3* triangle, btScalar maxFraction, SphereSweepHit& hit);

}  // namespace engine::physics_detail
