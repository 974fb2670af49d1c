/*
 * Applies a prop's designer settings once at start, when the easy or the multiplayer flag is set.
 * Awake derives both flags from the chosen mode; they are static, so the props share one pair.
 * Start returns early when both are clear and leaves the prop as it was placed.
 */
#include "game/menus/mode_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/circular_slider.h"
#include "game/level/game_level_manager_controller.h"
#include "game/progress/prefrences_manager.h"

namespace game {

void ModeManager::ApplyMode(int lastSelectedMode) {
    switch (lastSelectedMode) {
        case 1:
            isEasyMode = true;
            isMultiplayerMode = false;
            break;
        case 2:
            isEasyMode = true;
            isMultiplayerMode = true;
            break;
        case 3:
            isEasyMode = false;
            isMultiplayerMode = false;
            break;
        // An unknown mode keeps the previous flags, which begin as easy without multiplayer.
        default:
            break;
    }
}

void ModeManager::Awake() {
    if (GameLevelManagerController::ins) ApplyMode(PrefrencesManager::Shared().lastSelectedMode);
}

void ModeManager::Start() {
    if (!isEasyMode && !isMultiplayerMode) return;
    if (isresetpivot)
        if (engine::Behaviour* b = resetpointHide.get()) b->SetEnabled(false);
    if (isrigidBodyStay)
        if (engine::Rigidbody* rb = rigidBodySettings.get()) rb->SetIsKinematic(true);
    if (isNitorus)
        if (auto* gauge = gameObject()->world().FindObjectOfType<_circular_slider>())
            gauge->HealthChange(100);  // a full tank
    engine::Transform* t = transform();
    // The transform has no switch of its own: a prop left on the default fields goes to its
    // parent's origin, unrotated, at scale 1.
    t->SetLocalRotation(
        engine::Quaternion::Euler(objectRotation.x, objectRotation.y, objectRotation.z));
    t->SetLocalPosition(objectPositions);
    t->SetLocalScale(objectScale);
    if (isblast)
        if (engine::GameObject* o = changeTagObject.get()) o->SetTag("DontDie");
    if (isGameOjectOff) {
        for (const auto& o : onObject)
            if (engine::GameObject* g = o.get()) g->SetActive(true);
        // The replacements are switched on before this object goes off.
        gameObject()->SetActive(false);
    }
    // Having a collider wired is the switch here; its centre is then replaced even if the three
    // values are still 0.
    if (engine::BoxCollider* box = boxCol.get())
        box->SetCenter({boxColXval, boxColYval, boxColZval});
}

}  // namespace game
