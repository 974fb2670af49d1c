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

    void AdjustVolume(float value);
};

}  // namespace game
