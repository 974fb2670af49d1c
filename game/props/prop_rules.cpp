/*
 * Small helpers that props share: they read the last selected level and mode from the preferences,
 * recognise a scripted opponent, and switch or create objects with a null check at each step.
 */
#include "game/props/prop_rules.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/progress/prefrences_manager.h"

namespace game::props {

int SelectedLevel() {
    return PrefrencesManager::Shared().lastSelecteLevel;
}
int SelectedMode() {
    return PrefrencesManager::Shared().lastSelectedMode;
}

// The hook is asked about the collider's parent object, not its own; an unset hook or a missing
// parent gives false.
bool IsScriptedOpponent(const engine::Collider& other) {
    const auto test = MakePlayerChildOfASceneObject::carriesScriptedOpponent;
    engine::Transform* up = other.transform()->parent();
    return test && up && test(*up->gameObject());
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// The parent is set before the pose, so the given position and rotation are what stands.
engine::GameObject* Spawn(const ObjectTemplate& tmpl, engine::Vector3 position,
                          engine::Quaternion rotation, engine::Transform* parent) {
    if (!tmpl) return nullptr;
    engine::GameObject* o = tmpl();
    if (!o) return nullptr;
    if (parent) o->transform()->SetParent(parent, false);
    o->transform()->SetPositionAndRotation(position, rotation);
    return o;
}

}  // namespace game::props
