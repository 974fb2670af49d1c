#pragma once
// Internal: Bullet's discrete dynamics world with the per-step bounds update trimmed to what can
// touch anything. A body without solid colliders (an empty compound: a bone that only carries
// triggers, or a joint anchor) meets nothing and no query accepts it, so its broadphase entry is
// left where it was made instead of being moved (and collided against the tree) every step; the
// overlap filter keeps it out of every pair.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// True for a collision object whose shape is a compound without children.
inline bool HasNoSolids(const btCollisionObject* o) {
    const btCollisionShape* s = o->getCollisionShape();
    return s && s->isCompound() && static_cast<const btCompoundShape*>(s)->getNumChildShapes() == 0;
}

// Bullet's solver with its scratch lists made up front for a busy step (the rider's ragdoll on
// the ground beside the bike), so the first fall does not grow them; they keep their size.
class Solver final : public btSequentialImpulseConstraintSolver {
  public:
    Solver() {
        m_tmpSolverBodyPool.reserve(64);
        m_tmpSolverContactConstraintPool.reserve(256);
        m_tmpSolverNonContactConstraintPool.reserve(256);
        m_tmpSolverContactFrictionConstraintPool.reserve(512);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
        m_orderTmpConstraintPool.reserve(256);
        m_orderNonContactConstraintPool.reserve(256);
        m_orderFrictionConstraintPool.reserve(512);
        m_tmpConstraintSizesPool.reserve(64);
    }
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;
    // Room in the lists of collision objects and moving bodies for `objects` of them.
    void Reserve(int objects) {
        m_collisionObjects.reserve(objects);
        m_nonStaticRigidBodies.reserve(objects);
    }
};

}  // namespace engine::physics_detail
