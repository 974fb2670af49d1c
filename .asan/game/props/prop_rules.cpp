/*
 * Helpers shared by the props, which read the progress record, recognise opponents, switch objects
 * and build copies of templates. Both builders work inside a world batch, so a copy's behaviours
 * wake only when it has its parent and pose. Each BeginBatch needs one EndBatch on every way out,
 * exceptions included.
 */
#include "game/props/prop_rules.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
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

bool IsScriptedOpponent(const engine::Collider& other) {
    const auto test = MakePlayerChildOfASceneObject::carriesScriptedOpponent;
    engine::Transform* up = other.transform()->parent();
    // The order matters: an unset test or a collider without a parent yields false before either
    // is used. Only the direct parent is asked, not objects further up.
    return test && up && test(*up->gameObject());
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

engine::GameObject* Spawn(const ObjectTemplate& tmpl, engine::Vector3 position,
                          engine::Quaternion rotation, engine::Transform* parent) {
    if (!tmpl) return nullptr;
    // The copy's behaviours wake once it is whole and placed, as when a scene is built.
    engine::World& world = engine::World::Current();
    world.BeginBatch();
    engine::GameObject* o = nullptr;
    try {
        o = tmpl();
        if (o) {
            // The parent comes first because SetParent with false keeps the local pose. Set the
            // other way round, a copy placed at x = 3 would land at 13 under an unrotated,
            // unscaled parent at x = 10.
            if (parent) o->transform()->SetParent(parent, false);
            o->transform()->SetPositionAndRotation(position, rotation);
        }
    } catch (...) {
        // A template that throws must not leave the batch open, so it is closed before the
        // exception travels on.
        world.EndBatch();
        throw;
    }
    world.EndBatch();
    return o;
}

engine::GameObject* SpawnUnder(const ObjectTemplate& tmpl, engine::Transform* parent) {
    if (!tmpl) return nullptr;
    engine::World& world = engine::World::Current();
    world.BeginBatch();
    engine::GameObject* o = nullptr;
    try {
        o = tmpl();
        // False keeps the template's pose as the local one: a height of 2 under an unrotated,
        // unscaled parent at height 5 ends at 7.
        if (o && parent) o->transform()->SetParent(parent, false);
    } catch (...) {
        world.EndBatch();
        throw;
    }
    world.EndBatch();
    return o;
}

}  // namespace game::props
