/*
 * Runs a set piece some time after a trigger. Awake sets the animator's speed and switches it off,
 * OnTriggerEnter decides who counts and sets the timer, and Invokereer does the work when it
 * fires.
 */
#include "game/props/enable_animator_with_time.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/bike/smooth_follow.h"
#include "game/props/prop_rules.h"

namespace game {

void EnableAnimatorWithTime::Awake() {
    engine::Animator* a = anim.get();
    if (!a) return;
    if (isAnimTrigger) a->SetFloat("speed", speed);
    a->SetEnabled(false);
}

void EnableAnimatorWithTime::OnTriggerEnter(engine::Collider& other) {
    const bool rider = other.CompareTag("Player");
    // The rider passes whatever the flag says; an opponent passes only while `isSkipForAI` is off.
    if (!rider && (isSkipForAI || !props::IsScriptedOpponent(other))) return;
    if (rider && CompareTag("StopCamera")) SmoothFollow::isStop = true;
    Invoke(&EnableAnimatorWithTime::Invokereer, timeToOn);
}

void EnableAnimatorWithTime::Invokereer() {
    engine::Animator* a = anim.get();
    // With `isAnimTrigger` off the animator is left alone here, but the object is still hidden and
    // the sound can still play.
    if (isAnimTrigger && a) {
        a->SetEnabled(true);
        a->SetTrigger("play");
    }
    props::SetActive(objects, false);
    if (isSound)
        if (engine::AudioSource* s = sound.get()) s->Play();
}

void EnableAnimatorWithTime::ResetAnimation() {
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game
