/*
 * Refreshes the broadphase bounds of the world's objects, passing over sleeping ones unless forced
 * and those where HasNoSolids holds.
 */
#include "engine/physics/dynamics_world.h"

namespace engine::physics_detail {

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!(m_forceUpdateAllAabbs || o->isActive()) || HasNoSolids(o)) continue;
        updateSingleAabb(o);
    }
}

}  // namespace engine::physics_detail
