/*
 * Slides a door between its closed place and `translateValue`, going through Closed, Opening, Open
 * and Closing. Open starts a slide, Update advances it, waits and sends the door back, and Place
 * turns the offset into a position. Awake must run first, as every position is measured from the
 * closed place it stores.
 */
#include "game/props/sliding_door.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

// The clamp lets callers pass a time beyond the end; each curve then rests at its end value.
float EaseDoor(DoorEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case DoorEase::Linear:
            return t;
        case DoorEase::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case DoorEase::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case DoorEase::OutBounce: {
            // Three shrinking bounces against the end stop.
            const float n = 7.5625f, d = 2.75f;
            // `top` is the arc's lowest value, and neighbouring arcs meet at 1: at t = 1 / d the
            // first curve gives 1, and arc(1.5, 0.75) gives 0.25 + 0.75.
            auto arc = [&](float centre, float top) {
                const float u = t - centre / d;
                return n * u * u + top;
            };
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) return arc(1.5f, 0.75f);
            if (t < 2.5f / d) return arc(2.25f, 0.9375f);
            return arc(2.625f, 0.984375f);
        }
    }
    return t;
}

void SlidingDoor::Awake() {
    closedPosition_ = transform()->localPosition();
}

void SlidingDoor::Open() {
    // A repeated call neither restarts the wait nor replays the sound; a closing door does turn
    // round.
    if (phase_ == Phase::Opening || phase_ == Phase::Open) return;
    StartSlide(Phase::Opening, translateValue);
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
}

void SlidingDoor::StartSlide(Phase phase, float to) {
    phase_ = phase;
    // Starting from the current offset lets a door turn round mid-way without a jump.
    from_ = offset_;
    to_ = to;
    elapsed_ = 0;
}

void SlidingDoor::Update() {
    if (phase_ == Phase::Closed) return;
    elapsed_ += engine::Time::deltaTime();
    if (phase_ == Phase::Open) {
        // A negative `waitTime` keeps the door open; zero closes it on the next update.
        if (waitTime >= 0 && elapsed_ >= waitTime) StartSlide(Phase::Closing, 0);
        return;
    }
    // A slide over part of the way (turned round mid-way) takes that part of the time.
    const float span = std::abs(to_ - from_);
    const float full = std::abs(translateValue);
    // With `translateValue` 4 and `easeTime` 2, a door turned round at offset 1 has 3 to go and
    // takes 1.5 s. A zero in either finishes the slide at once.
    const float seconds = full > 0 ? easeTime * span / full : 0;
    const float t = seconds > 0 ? elapsed_ / seconds : 1;
    offset_ = from_ + (to_ - from_) * EaseDoor(ease, t);
    if (t >= 1) {
        // Set exactly, so rounding in the curve leaves no gap at the end.
        offset_ = to_;
        const bool opened = phase_ == Phase::Opening;
        phase_ = opened ? Phase::Open : Phase::Closed;
        elapsed_ = 0;
    }
    Place();
}

void SlidingDoor::Place() {
    transform()->SetLocalPosition(closedPosition_ + Axis() * offset_);
}

}  // namespace game
