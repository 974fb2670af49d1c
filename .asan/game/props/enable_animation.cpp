/*
 * Starts a set piece for the rider or an opponent. Awake puts the animation and the object in
 * their waiting state, OnTriggerEnter decides who counts, and Begin does the work for both.
 */
#include "game/props/enable_animation.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/props/prop_rules.h"

namespace game {

void enableAnimation::Awake() {
    ResetAnimation();
    props::SetActive(objects, false);
}

void enableAnimation::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        Begin(false);
        return;
    }
    // The rider has already returned above. An opponent counts only in mode 2, and only when this
    // set piece does not skip AI.
    if (!isSkipForAI && props::SelectedMode() == kMultiplayerMode &&
        props::IsScriptedOpponent(other))
        Begin(true);
}

void enableAnimation::Begin(bool opponent) {
    if (engine::Animator* a = anim.get()) {
        a->SetEnabled(true);
        // An empty name means there is no trigger to fire, so an opponent then gets the same start
        // as the rider.
        if (opponent && !animatorTrigger.empty()) a->SetTrigger(animatorTrigger);
    }
    props::SetActive(objects, true);
    if (isMakeChild)
        if (MakePlayerChildOfASceneObject* carrier = makeChildScript.get())
            carrier->SetEnabled(true);
}

void enableAnimation::ResetAnimation() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game
