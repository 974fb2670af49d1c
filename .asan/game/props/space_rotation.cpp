/*
 * Adds a fixed step to the object's Euler angles on each update: 0.5 makes 30 degrees in 60
 * frames.
 */
#include "game/props/space_rotation.h"

#include "engine/core/transform.h"

namespace game {

void SpaceRotation::Update() {
    engine::Transform* t = transform();
    t->SetEulerAngles(t->eulerAngles() +
                      engine::Vector3(isXAxisMovement, isYAxisMovement, isZAxisMovement));
}

}  // namespace game
