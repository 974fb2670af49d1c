#include "game/bike/make_player_child_of_a_scene_object.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace game {

MakePlayerChildOfASceneObject::OpponentTest MakePlayerChildOfASceneObject::carriesScriptedOpponent =
    nullptr;

bool MakePlayerChildOfASceneObject::IsOpponent(const engine::GameObject* o) {
    return o && carriesScriptedOpponent && carriesScriptedOpponent(*o);
}

void MakePlayerChildOfASceneObject::Start() {
    if (engine::GameObject* parent = parentObject.get())
        parent->transform()->ReserveChildren(1);  // the rider it will carry
    Invoke(&MakePlayerChildOfASceneObject::MakeChildFunction, timeForChildMaking);
}

void MakePlayerChildOfASceneObject::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    if (!o->CompareTag("Player")) {
        // An opponent's colliders sit on a child of the object that carries its controller.
        engine::Transform* up = o->transform()->parent();
        o = up ? up->gameObject() : nullptr;
        if (!IsOpponent(o)) return;
    }
    triggerObj = o;
    Invoke(&MakePlayerChildOfASceneObject::MakeChildFunction, timeForChildMaking);
}

void MakePlayerChildOfASceneObject::MakeChildFunction() {
    try {
        engine::GameObject* o = triggerObj.get();
        engine::GameObject* parent = parentObject.get();
        if (!IsOpponent(o) || !parent) return;
        o->transform()->SetParent(parent->transform(), true);
    } catch (const std::exception&) {
        // A carrier that cannot take the opponent leaves it riding on its own.
    }
}

}  // namespace game
