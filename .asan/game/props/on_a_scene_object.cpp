/*
 * Start sets the waiting state and an entry reverses it, each half only if its flag is on. Nothing
 * here restores the waiting state afterwards.
 */
#include "game/props/on_a_scene_object.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/props/prop_rules.h"

namespace game {

void OnASceneObject::Start() {
    if (isObjectOff) props::SetActive(offObject, true);
    if (isObject && !isEnableOnStartUp) props::SetActive(onObject, false);
}

void OnASceneObject::OnTriggerEnter(engine::Collider& other) {
    const bool rider = other.gameObject()->CompareTag("Player");
    // The rider gets through whatever `isSkipForAI` says; others must pass the opponent test, and
    // only while skipping is off.
    if (!rider && (isSkipForAI || !props::IsScriptedOpponent(other))) return;
    if (isObject) props::SetActive(onObject, true);
    if (isObjectOff) props::SetActive(offObject, false);
}

}  // namespace game
