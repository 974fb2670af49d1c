/*
 * Gives SlidingDoor its direction: the up vector turned by the door's local rotation, so expressed
 * in the parent's space.
 */
#include "game/props/door_vert.h"

#include "engine/core/transform.h"

namespace game {

engine::Vector3 DoorVert::Axis() const {
    return transform()->localRotation() * engine::Vector3::up();
}

}  // namespace game
