/*
 * Pulls audio out of a mixer in blocks and streams each one to a WAV file, so memory use does not
 * grow with the duration. The clip overload starts the clip on a fresh mixer and hands that to the
 * mixer overload, which does all the file work.
 */
#include "engine/audio/offline_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_writer.h"

namespace engine {

bool RenderToWav(AudioMixer& mixer, const std::string& path, double seconds) {
    WavWriter writer;
    if (!writer.Open(path, AudioMixer::kChannels, mixer.sampleRate())) return false;
    constexpr int kBlock = 1024;
    std::vector<float> block(std::size_t(kBlock) * AudioMixer::kChannels);
    // Whole frames, with negative durations taken as zero: 0.5 s at 48000 Hz is 24000 frames,
    // rendered as 23 full blocks and a last one of 448.
    auto remaining =
        static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0) * mixer.sampleRate()));
    while (remaining > 0) {
        const int n = static_cast<int>(std::min<std::uint64_t>(remaining, kBlock));
        mixer.Render(block.data(), n);
        writer.Write(block.data(), static_cast<std::size_t>(n));
        remaining -= static_cast<std::uint64_t>(n);
    }
    return writer.Close();
}

bool RenderToWav(const AudioClip& clip, const std::string& path, double seconds,
                 const VoiceParams& params, int sampleRate) {
    AudioMixer mixer(1, sampleRate);
    mixer.Start(0, &clip, 0, params);
    return RenderToWav(mixer, path, seconds);
}

}  // namespace engine
