#pragma once
// Measurements of rendered sound, for tests and for checking synthesised content: level, peak,
// pitch, clipping and how cleanly a loop wraps. Samples are interleaved with `channels`
// channels; measures that need one signal use the first channel.
#include <cstddef>
#include <span>

namespace engine {

class SignalStats {
  public:
    static double Rms(std::span<const float> samples);
    static double Peak(std::span<const float> samples);
    // Samples at or beyond `threshold` in magnitude.
    static std::size_t Clipped(std::span<const float> samples, float threshold = 0.999f);
    // Upward and downward zero crossings of the first channel per second.
    static double ZeroCrossingRate(std::span<const float> samples, int channels, int sampleRate);
    // Amplitude of the sinusoid at `frequency` in the first channel (a single DFT bin,
    // Hann-windowed so leakage from neighbours stays small): 1 for a full-scale sine.
    static double Amplitude(std::span<const float> samples, int channels, int sampleRate,
                            double frequency);
    // The frequency of the largest amplitude between `lo` and `hi`, searched in `step` Hz.
    static double DominantFrequency(std::span<const float> samples, int channels, int sampleRate,
                                    double lo, double hi, double step);
    // The jump from the last frame back to the first (largest over channels), and the RMS of
    // ordinary sample-to-sample steps to compare it with.
    static double WrapJump(std::span<const float> samples, int channels);
    static double RmsStep(std::span<const float> samples, int channels);
    // RMS over the window of `windowFrames` frames with the highest level: the loudness a
    // listener notices in a short sound.
    static double PeakWindowRms(std::span<const float> samples, int channels,
                                std::size_t windowFrames);
};

}  // namespace engine
