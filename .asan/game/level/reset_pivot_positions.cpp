/*
 * Restores the rotation in world space but the position relative to the parent, matching the two
 * fields.
 */
#include "game/level/reset_pivot_positions.h"

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"

namespace game {

void ResetPivotPositions::ResetPosition() {
    transform()->SetRotation(engine::Quaternion::Euler(gameObjectRotattion));
    transform()->SetLocalPosition(gameObjectPosition);
}

}  // namespace game
