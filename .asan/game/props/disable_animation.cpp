/*
 * Hides an object at Awake, then, when a collider tagged Player enters, switches the animation off
 * and shows that object.
 */
#include "game/props/disable_animation.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/props/prop_rules.h"

namespace game {

void DisableAnimation::Awake() {
    props::SetActive(objects, false);
}

void DisableAnimation::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
    props::SetActive(objects, true);
}

}  // namespace game
