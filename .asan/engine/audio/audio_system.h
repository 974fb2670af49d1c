#pragma once
// The world's sound service: it hands mixer voices to audio sources, copies their volume,
// pitch, loop, mute and pause into the mixer each frame, applies the listener's global volume
// and pause, and keeps clips alive until the audio thread has let go of them.
//
// Without a device (the default, and whenever opening one fails) the mixer is advanced on the
// main thread at the start of each frame by the frame's unscaled time, so sources keep exactly
// the state they would have with sound: a non-looping clip stops being played once its
// length / pitch has passed, loops go on, pauses hold. Headless runs can also be recorded to a
// WAV file (StartCapture) to listen to what a scene sounded like.
//
// One per world, made by whoever runs the frames; it adds itself to the world and leaves it when
// destroyed:
//     engine::AudioSystem audio(world);
//     audio.OpenDevice();  // windowed runs; tests stay headless
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioSource;
class World;

class AudioSystem : public Subsystem {
  public:
    struct Options {
        int voices = 64;
        int sampleRate = 48000;
    };

    // Registers with `world` (and takes in the sources already enabled there).
    explicit AudioSystem(World& world) : AudioSystem(world, Options{}) {}
    AudioSystem(World& world, Options options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Starts real sound output. A missing device costs only the sound: one log line, false,
    // and the system goes on headless.
    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_.isOpen(); }

    // Headless only: from now on frames are rendered into `path` instead of just advanced.
    bool StartCapture(const std::string& path);
    bool StopCapture();

    AudioMixer& mixer() { return mixer_; }
    int voicesInUse() const;
    // Clips replaced or stopped but possibly still read by the audio thread.
    std::size_t retiredClips() const { return retired_.size(); }

    // Headless time, then the voices that ran out.
    void BeginFrame() override;
    // Sources' field changes of this frame and pending play-on-awake.
    void EndFrame() override;

  private:
    friend class AudioSource;
    struct Voice {
        AudioSource* owner = nullptr;
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        std::uint64_t order = 0;  // start order, to give up the oldest one-shot first
    };
    struct Retired {
        AudioClipPtr clip;
        std::uint64_t block;  // blocksStarted() right after it was let go
    };

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    bool StartMain(AudioSource& source, double startFrame);
    void StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    void StopAll(AudioSource& source);
    void ApplyParams(const AudioSource& source);
    VoiceStatus MainStatus(const AudioSource& source) const;
    void ReleaseMainIfEnded(AudioSource& source);

    int Acquire();
    void Release(int voice);
    VoiceParams ParamsFor(const Voice& v) const;
    void SyncParams();
    void CollectEnded();
    void FreeRetired();
    void RenderCaptured(double seconds);

    World& world_;
    AudioMixer mixer_;
    AudioDevice device_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;  // enabled sources
    std::vector<Retired> retired_;
    std::uint64_t nextOrder_ = 0;
    bool warnedFull_ = false;
    WavWriter capture_;
    std::vector<float> captureBuffer_;
    double captureCarry_ = 0;
};

}  // namespace engine
