#pragma once
// How playback time maps onto a clip, and which of its events a stretch of playback passes.
// Playback time is unwrapped seconds (it keeps growing past the clip's end, or below zero when
// playing backwards); the wrap mode folds it into the clip.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"

namespace engine {

// Clip-local time for unwrapped playback time `t`.
float WrapClipTime(double t, float length, WrapMode mode);

// Calls fire(event) once for every pass of playback over an event while time moves from `from`
// to `to` (either direction), in playback order. The end point is included; the start point
// only with includeFrom (the state or clip was just entered there). Looping clips fire once
// per loop crossed, so a long frame that wraps twice fires an event twice.
template <class Fire>
void ForEachPassedEvent(const AnimationClip& clip, WrapMode mode, double from, double to,
                        bool includeFrom, Fire&& fire) {
    const auto& events = clip.events();
    if (events.empty()) return;
    const double length = clip.length();
    const bool forward = to > from || (to == from && includeFrom);
    if (to == from && !includeFrom) return;
    auto inRange = [&](double t) {
        if (forward) return (t > from || (includeFrom && t == from)) && t <= to;
        return (t < from || (includeFrom && t == from)) && t >= to;
    };
    if (length <= 0 || mode == WrapMode::Once || mode == WrapMode::ClampForever ||
        mode == WrapMode::Default) {
        // Clamped playback: the clip is passed at most once; outside it nothing happens.
        const double lo = std::clamp(std::min(from, to), 0.0, std::max(length, 0.0));
        const double hi = std::clamp(std::max(from, to), 0.0, std::max(length, 0.0));
        const double a = forward ? lo : hi, b = forward ? hi : lo;
        const bool inclusive = includeFrom && from >= 0 && from <= length;
        auto inClamped = [&](double t) {
            if (forward) return (t > a || (inclusive && t == a)) && t <= b;
            return (t < a || (inclusive && t == a)) && t >= b;
        };
        if (a == b && !inclusive) return;
        if (forward) {
            for (const auto& e : events)
                if (inClamped(e.time)) fire(e);
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inClamped(it->time)) fire(*it);
        }
        return;
    }
    // Looping and ping-pong: walk the passes (one clip length each) that the stretch touches.
    constexpr long kMaxPasses = 64;  // a frame longer than this many loops skips the middle ones
    long first = static_cast<long>(std::floor(std::min(from, to) / length));
    long last = static_cast<long>(std::floor(std::max(from, to) / length));
    if (last - first > kMaxPasses) {
        if (forward)
            first = last - kMaxPasses;
        else
            last = first + kMaxPasses;
    }
    const bool pingPong = mode == WrapMode::PingPong;
    for (long step = 0; step <= last - first; ++step) {
        const long k = forward ? first + step : last - step;
        const double base = static_cast<double>(k) * length;
        const bool mirrored = pingPong && (k % 2 != 0);
        // Global time of event e in pass k.
        auto at = [&](const AnimationEvent& e) {
            return mirrored ? base + (length - e.time) : base + e.time;
        };
        // A ping-pong turn point is shared by two passes; the forward passes own it, so an
        // event on it fires once per turn.
        auto owned = [&](const AnimationEvent& e) {
            return !mirrored || (e.time > 0 && e.time < length);
        };
        // Forward through a pass visits events in ascending global time.
        const bool ascending = forward != mirrored;
        if (ascending) {
            for (const auto& e : events)
                if (owned(e) && inRange(at(e))) fire(e);
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (owned(*it) && inRange(at(*it))) fire(*it);
        }
    }
}

}  // namespace engine
