/*
 * An entering collider sets the animator's trigger only if its object has the tag; an unset
 * animator is skipped.
 */
#include "game/props/level13_animation_play.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void Level13AnimationPlay::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("player")) return;
    if (engine::Animator* a = anim.get()) a->SetTrigger("play");
}

}  // namespace game
