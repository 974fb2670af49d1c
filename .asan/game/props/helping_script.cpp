/*
 * Registers two methods as handlers of named animation events, for the Animator on the same object
 * to call.
 */
#include "game/props/helping_script.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace game {

void helpingScript::Awake() {
    engine::Animator* a = GetComponent<engine::Animator>();
    if (!a) return;
    // These strings are matched against the event names, so they must change together with the
    // animation's events.
    a->eventHandlers().Add("stopAnimator", this, &helpingScript::stopAnimator);
    a->eventHandlers().Add("animationSpeedRandom", this, &helpingScript::animationSpeedRandom);
}

void helpingScript::stopAnimator() {
    if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
}

// Draws a new value at each event, so one object's speed varies over time too.
void helpingScript::animationSpeedRandom() {
    if (auto* a = GetComponent<engine::Animator>())
        a->SetFloat("speed", engine::Random::Shared().Range(0.8f, 1.2f));
}

}  // namespace game
