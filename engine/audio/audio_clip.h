#pragma once
// A piece of sound in memory: interleaved PCM (mono or stereo) at its own sample rate, kept as
// floats or, for a clip made with CreatePcm16, as 16-bit integers (half the memory; at 96 dB
// below full scale the rounding is out of hearing, and the device plays no finer than that).
// Clips are immutable once made and shared by every source that plays them; the mixer reads
// them from the audio thread, so the audio system keeps a clip alive until that thread is done
// with it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // `samples` is interleaved; `channels` is 1 or 2 and `frequency` positive. Throws
    // std::invalid_argument otherwise, or when the sample count is not a whole number of
    // frames.
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);
    static AudioClipPtr Create(std::string name, std::vector<float> samples, int channels,
                               int frequency);
    // The same checks; 16-bit samples as a WAV file holds them (full scale 32768).
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
    // Float samples rounded to 16 bits as WavCodec writes them (clamped to full scale).
    static AudioClipPtr CreatePcm16(std::string name, std::span<const float> samples, int channels,
                                    int frequency);

    // A WAV file (PCM 8/16/24/32-bit or float) or an Ogg Vorbis file, told apart by their
    // contents. Returns nullptr and logs one line when the file cannot be read or decoded.
    static AudioClipPtr Load(const std::string& path);
    static AudioClipPtr LoadFromMemory(std::string name, const void* bytes, std::size_t size);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (samples per channel), as the engine counts them.
    int samples() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    bool isPcm16() const { return !pcm16_.empty(); }
    // The samples of a float clip (empty for a 16-bit one: read that with pcm16 or ToFloats).
    std::span<const float> interleaved() const { return data_; }
    const float* data() const { return data_.data(); }
    std::span<const std::int16_t> pcm16() const { return pcm16_; }
    // Either kind as floats, a 16-bit sample s as s / 32768 (what the mixer plays).
    std::vector<float> ToFloats() const;
    static constexpr float kPcm16Scale = 1.0f / 32768.0f;

    // Writes the clip as 16-bit PCM WAV; false (and one log line) on failure.
    bool SaveWav(const std::string& path) const;

  private:
    std::string name_;
    void CheckShape(std::size_t count);

    std::vector<float> data_;
    std::vector<std::int16_t> pcm16_;
    int channels_;
    int frequency_;
    int frames_;
};

}  // namespace engine
