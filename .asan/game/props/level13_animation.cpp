/*
 * A collider whose object is tagged "player" shows the object and then sets the animator's
 * trigger; an unset reference is skipped.
 */
#include "game/props/level13_animation.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/props/prop_rules.h"

namespace game {

void Level13Animation::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("player")) return;
    props::SetActive(gam, true);
    if (engine::Animator* a = anim.get()) a->SetTrigger("reverse");
}

}  // namespace game
