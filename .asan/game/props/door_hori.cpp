/*
 * Gives SlidingDoor its direction: the right vector turned by the door's local rotation, so
 * expressed in the parent's space.
 */
#include "game/props/door_hori.h"

#include "engine/core/transform.h"

namespace game {

engine::Vector3 DoorHori::Axis() const {
    return transform()->localRotation() * engine::Vector3::right();
}

}  // namespace game
