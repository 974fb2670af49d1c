#pragma once
// A buffer that synthesised sounds are written into, mono or stereo. A circular buffer wraps
// writes past its end back to its start: notes that ring over the end of a loop sound again
// at its beginning, exactly as they would when the loop repeats, so loops join seamlessly.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

class SoundBuffer {
  public:
    SoundBuffer(int sampleRate, int channels, std::int64_t frames, bool circular);
    static SoundBuffer Seconds(int sampleRate, int channels, double seconds, bool circular);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    bool circular() const { return circular_; }
    double seconds() const { return double(frames_) / rate_; }
    std::int64_t FrameAt(double seconds) const;

    // Adds to one frame; outside the buffer the sample is dropped (or wrapped when circular).
    void Add(std::int64_t frame, float mono);
    void Add(std::int64_t frame, float left, float right);
    // Equal-power pan: -1 left, 0 centre (both at -3 dB), +1 right. Mono buffers ignore it.
    void AddPanned(std::int64_t frame, float value, float pan);
    // The left and right gains of AddPanned, for writing many frames at one pan.
    static void PanGains(float pan, float& left, float& right);
    // Adds `other` starting at `frame`, with gain.
    void Mix(const SoundBuffer& other, std::int64_t frame, float gain);

    std::span<float> samples() { return data_; }
    std::span<const float> samples() const { return data_; }
    float& at(std::int64_t frame, int channel) { return data_[Index(frame) + channel]; }

    // Finishing.
    void Scale(float gain);
    double Peak() const;
    double Rms() const;
    // Peak at `peak` exactly.
    void NormalizePeak(float peak);
    // RMS at `rms`, unless that would put the peak above `maxPeak`.
    void NormalizeRms(float rms, float maxPeak);
    // tanh saturation with unit gain for small signals.
    void SoftClip(float ceiling);
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Cuts trailing near-silence (below `threshold`), keeping `keepSeconds` of it.
    void TrimTail(float threshold, double keepSeconds);

    // A 16-bit clip: the game's sounds play at the device's resolution from half the memory.
    engine::AudioClipPtr ToClip(std::string name) const;

  private:
    std::size_t Index(std::int64_t frame) const;
    int rate_;
    int channels_;
    std::int64_t frames_;
    bool circular_;
    std::vector<float> data_;
};

}  // namespace game
