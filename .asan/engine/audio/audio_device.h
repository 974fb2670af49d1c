#pragma once
// The sound card, through SDL2: a callback on SDL's audio thread renders the mixer straight into
// the device buffer. The callback only calls AudioMixer::Render, which neither allocates nor
// waits on the main thread (see audio_mixer.h), so a slow frame cannot make the sound stutter.
#include <cstdint>

namespace engine {

class AudioMixer;

class AudioDevice {
  public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output as stereo float at `wantedRate` (SDL converts when the hardware
    // differs), sets the mixer's rate to what was obtained and starts the callback. Returns
    // false, after one log line, when there is no usable device.
    bool Open(int wantedRate = 48000, int bufferFrames = 512);
    // Stops the callback; when this returns the audio thread no longer touches the mixer.
    void Close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }

  private:
    static void Callback(void* user, unsigned char* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
};

}  // namespace engine
