/*
 * Turns a mixing value into a loop's volume and pitch, both based on the same curve keys, and does
 * nothing without an audio source.
 */
#include "game/bike/bike_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"

namespace game {

float VolumeCurve::Evaluate(float x) const {
    if (keys.empty()) return 0;
    if (x <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& [x1, y1] = keys[i];
        if (x <= x1) {
            const auto& [x0, y0] = keys[i - 1];
            // With keys (0, 0) and (2, 1), x = 1 lies halfway and gives 0.5.
            return x1 > x0 ? engine::Mathf::Lerp(y0, y1, (x - x0) / (x1 - x0)) : y1;
        }
    }
    return keys.back().second;
}

void BikeEngine::AdjustPitch(float value) {
    engine::AudioSource* s = source.get();
    if (!s) return;
    float t = 0;
    // Without two distinct end inputs there is no band to divide by, so t stays 0 and the pitch is
    // minPitch.
    if (curve.keys.size() > 1 && curve.keys.back().first > curve.keys.front().first)
        t = engine::Mathf::Clamp01((value - curve.keys.front().first) /
                                   (curve.keys.back().first - curve.keys.front().first));
    s->pitch = engine::Mathf::Lerp(minPitch, maxPitch, t);
}

void BikeEngine::AdjustVolume(float value) {
    if (engine::AudioSource* s = source.get())
        s->volume = engine::Mathf::Clamp01(curve.Evaluate(value));
}

}  // namespace game
