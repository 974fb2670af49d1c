/*
 * Holds an animation and an extra object back from Awake until a Player collider enters, then
 * starts the one and shows the other.
 */
#include "game/props/enable_animation_with_bool.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/props/prop_rules.h"

namespace game {

void EnableAnimationWithBool::Awake() {
    ResetAnimation();
    props::SetActive(objects, false);
}

void EnableAnimationWithBool::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (engine::Animator* a = anim.get()) {
        // Enabled first, so that the animator is already on when it receives the trigger.
        a->SetEnabled(true);
        a->SetTrigger("isJump");
    }
    props::SetActive(objects, true);
}

// Switches off the animation only; the extra object stays as it is.
void EnableAnimationWithBool::ResetAnimation() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game
