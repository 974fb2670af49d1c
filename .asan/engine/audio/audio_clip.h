#pragma once
// A piece of sound in memory: interleaved float PCM (mono or stereo) at its own sample rate.
// Clips are immutable once made and shared by every source that plays them; the mixer reads
// them from the audio thread, so the audio system keeps a clip alive until that thread is done
// with it.
#include <cstddef>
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
    std::span<const float> interleaved() const { return data_; }
    const float* data() const { return data_.data(); }

    // Writes the clip as 16-bit PCM WAV; false (and one log line) on failure.
    bool SaveWav(const std::string& path) const;

  private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
    int frames_;
};

}  // namespace engine
