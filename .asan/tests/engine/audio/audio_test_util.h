#pragma once
// Clips and measurements shared by the audio tests.
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

// A mono sine clip of `seconds` at `hz`, peak `amplitude`.
inline engine::AudioClipPtr Sine(double seconds, double hz, float amplitude = 0.5f,
                                 int rate = 48000) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] =
            amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * double(i) / rate));
    return engine::AudioClip::Create("sine", std::move(s), 1, rate);
}

// Left and right channels of a mixer's stereo output, split.
inline std::vector<float> Channel(const std::vector<float>& stereo, int c) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i + c];
    return out;
}

}  // namespace audio_test
