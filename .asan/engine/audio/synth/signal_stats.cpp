/*
 * Measures float sample buffers in direct passes, keeping no state between calls. Rms, Peak and
 * Clipped take the buffer as one flat run of samples, while the measures given a channel count
 * first divide it into frames and ignore an incomplete last one. DominantFrequency runs Amplitude
 * once for each candidate frequency, so its cost grows with both the buffer length and the number
 * of steps.
 */
#include "engine/audio/synth/signal_stats.h"

#include <algorithm>
#include <cmath>

namespace engine {

double SignalStats::Rms(std::span<const float> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    return std::sqrt(sum / double(s.size()));
}

double SignalStats::Peak(std::span<const float> s) {
    double p = 0;
    for (float x : s)
        p = std::max(p, double(std::fabs(x)));
    return p;
}

std::size_t SignalStats::Clipped(std::span<const float> s, float threshold) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [&](float x) { return std::fabs(x) >= threshold; }));
}

double SignalStats::ZeroCrossingRate(std::span<const float> s, int channels, int sampleRate) {
    // The channel count is a divisor here and must be positive.
    const std::size_t frames = s.size() / channels;
    if (frames < 2) return 0;
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < frames; ++i) {
        const float a = s[(i - 1) * channels], b = s[i * channels];
        // Zero counts as positive, so the samples -1, 0, 1 make one crossing, not two.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) ++crossings;
    }
    // There are frames - 1 intervals between samples. A steady 440 Hz sine crosses twice per cycle
    // and gives about 880.
    return double(crossings) * sampleRate / double(frames - 1);
}

double SignalStats::Amplitude(std::span<const float> s, int channels, int sampleRate,
                              double frequency) {
    constexpr double kTwoPi = 6.28318530717958647692;
    const std::size_t frames = s.size() / channels;
    if (frames < 2) return 0;
    // Goertzel's recurrence over the windowed signal; the window's cosine is rotated rather
    // than recomputed, so a bin costs a few multiplications per sample.
    const double w = kTwoPi * frequency / sampleRate;
    const double coeff = 2 * std::cos(w);
    // The window makes one full turn over frames - 1 steps, so its weight falls to zero at both
    // the first and the last frame.
    const double d = kTwoPi / double(frames - 1);
    const double cd = std::cos(d), sd = std::sin(d);
    double wc = 1, ws = 0;  // cos and sin of the window's phase
    double s1 = 0, s2 = 0, windowSum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double hann = 0.5 - 0.5 * wc;
        const double s0 = s[i * channels] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        windowSum += hann;
        const double nc = wc * cd - ws * sd;
        ws = ws * cd + wc * sd;
        wc = nc;
    }
    // The last two states of the recurrence are enough to give the bin's real and imaginary parts.
    const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
    // A sinusoid of amplitude A leaves a magnitude of about A * windowSum / 2, so doubling and
    // dividing by the window's sum recovers A.
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

double SignalStats::DominantFrequency(std::span<const float> s, int channels, int sampleRate,
                                      double lo, double hi, double step) {
    // Starting below any real amplitude lets the first candidate win, so silence returns lo; on a
    // tie the lower frequency stays. The step must be positive for the search to end.
    double best = lo, bestAmp = -1;
    for (double f = lo; f <= hi; f += step) {
        const double a = Amplitude(s, channels, sampleRate, f);
        if (a > bestAmp) bestAmp = a, best = f;
    }
    return best;
}

double SignalStats::WrapJump(std::span<const float> s, int channels) {
    const std::size_t frames = s.size() / channels;
    if (frames < 2) return 0;
    double jump = 0;
    for (int c = 0; c < channels; ++c)
        jump = std::max(jump, double(std::fabs(s[c] - s[(frames - 1) * channels + c])));
    return jump;
}

double SignalStats::RmsStep(std::span<const float> s, int channels) {
    const std::size_t frames = s.size() / channels;
    if (frames < 2) return 0;
    double sum = 0;
    for (std::size_t i = 1; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double d = s[i * channels + c] - s[(i - 1) * channels + c];
            sum += d * d;
        }
    return std::sqrt(sum / double((frames - 1) * channels));
}

double SignalStats::PeakWindowRms(std::span<const float> s, int channels,
                                  std::size_t windowFrames) {
    const std::size_t frames = s.size() / channels;
    if (frames == 0 || windowFrames == 0) return 0;
    // A window longer than the sound shrinks to the whole sound.
    windowFrames = std::min(windowFrames, frames);
    const std::size_t n = windowFrames * channels;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    double best = sum;
    // Slides the window one frame at a time, adding the frame that enters and removing the one
    // that leaves, so the cost does not depend on the window's length. Mono samples 0, 3, 4, 0
    // with a window of 2 give sums 9, 25, 16 and a result of sqrt(25 / 2), about 3.54.
    for (std::size_t f = windowFrames; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double in = s[f * channels + c], out = s[(f - windowFrames) * channels + c];
            sum += in * in - out * out;
        }
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / double(n));
}

}  // namespace engine
