/*
 * Scales both rates by the frame time: 90 degrees per second gives 1.5 degrees in a 1/60 s frame.
 */
#include "game/props/i_move_and_rotate.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void I_MoveAndRotate::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(rotationSpeed * dt);
    transform()->Translate(translationSpeed * dt);
}

}  // namespace game
