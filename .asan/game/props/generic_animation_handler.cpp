/*
 * Runs an animation for colliders tagged Player or AI_Bike, with an optional timer that stops it.
 */
#include "game/props/generic_animation_handler.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void GenericAnimationHandler::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    if (!o->CompareTag("Player") && !o->CompareTag("AI_Bike")) return;
    // Set before the animator is checked, which does no harm because DisableAnim makes the same
    // check.
    if (checkForDisable) Invoke(&GenericAnimationHandler::DisableAnim, kDisableAfter);
    engine::Animator* a = anim.get();
    if (!a) return;
    // The object is made active and the animator enabled before Play, so the named state starts on
    // a running animator.
    a->gameObject()->SetActive(true);
    a->SetEnabled(true);
    if (!animationName.empty()) a->Play(animationName);
}

void GenericAnimationHandler::DisableAnim() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game
