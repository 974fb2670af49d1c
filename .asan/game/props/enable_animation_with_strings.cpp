/*
 * Switches an animator on and plays the state named by `str` when a Player collider enters;
 * without an animator it does nothing.
 */
#include "game/props/enable_animation_with_strings.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"

namespace game {

void EnableAnimationWithStrings::OnTriggerEnter(engine::Collider& other) {
    engine::Animator* a = anim.get();
    if (!a || !other.CompareTag("Player")) return;
    a->SetEnabled(true);
    a->Play(str);
}

}  // namespace game
