/*
 * At start, in multiplayer mode only, overwrites the object's local rotation, position and scale
 * with the configured values, all relative to its parent.
 */
#include "game/multiplayer/collider_adjustment_for_multiplayer.h"

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/menus/mode_manager.h"

namespace game {

void ColliderAdjustmentForMultiplayer::Start() {
    if (!ModeManager::isMultiplayerMode) return;
    engine::Transform* t = transform();
    t->SetLocalRotation(engine::Quaternion::Euler(objectRotation));
    t->SetLocalPosition(objectPositions);
    t->SetLocalScale(objectScale);
}

}  // namespace game
