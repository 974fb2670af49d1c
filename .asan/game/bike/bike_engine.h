#pragma once
// One engine loop of the bike's sound and the curve that maps the mixing value to its volume.
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

// Piecewise-linear volume over its input; flat beyond the first and last key.
struct VolumeCurve {
    std::vector<std::pair<float, float>> keys;  // (input, volume), inputs ascending
    float Evaluate(float x) const;
};

struct BikeEngine {
    engine::Ref<engine::AudioSource> source;
    VolumeCurve curve;
    // Playback speed at the first and the last key of the curve: across its band a loop bends
    // up with the revs instead of droning at one pitch while it is heard.
    float minPitch = 1, maxPitch = 1;

    void AdjustVolume(float value);
    void AdjustPitch(float value);
};

}  // namespace game
