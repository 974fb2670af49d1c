#pragma once
// Mixes a fixed set of voices into interleaved stereo float, resampling each clip by linear
// interpolation for its own sample rate and pitch.
//
// Two sides use a mixer, each from one thread:
//   - the control side (the main thread) starts, stops and adjusts voices and reads back their
//     positions;
//   - the render side (the audio device's callback, or the main thread when there is no
//     device) renders blocks or, headless, just advances the voices in time.
// They share one slot per voice made only of atomics. Starting or stopping a voice is a small
// seqlock write (a render caught in the middle of one silences that voice and takes up the new
// start on its next block, ~10 ms later); volume, pitch and flags are single atomic stores;
// positions and "ended" flags come back the same way. Neither side ever waits for the other
// and the render side never allocates, so the callback cannot be blocked by the game. (A
// lock-free command queue would do as well, but could fill up; slots cannot.)
//
// A clip handed to Start must stay alive while the render side may still read it: until
// blocksFinished() has passed the value blocksStarted() had right after the Start or Stop that
// replaced it (AudioSystem does this bookkeeping).
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

struct VoiceParams {
    float volume = 1.0f;  // linear gain, 0 or more
    float pitch = 1.0f;   // playback speed factor, clamped to 0..AudioMixer::kMaxPitch
    bool loop = false;
    bool paused = false;
};

struct VoiceStatus {
    double position = 0;  // in frames of the clip
    bool ended = false;   // a non-looping voice ran past its clip's end (or was stopped)
};

class AudioMixer {
  public:
    static constexpr int kChannels = 2;
    static constexpr float kMaxPitch = 3.0f;
    // Gain changes, starts and pauses are ramped over this many output frames so they do not
    // click.
    static constexpr int kRampFrames = 128;

    explicit AudioMixer(int voiceCount = 64, int sampleRate = 48000);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int voiceCount() const { return voiceCount_; }
    int sampleRate() const { return sampleRate_; }
    // Only while nothing renders (before a device starts).
    void SetSampleRate(int rate);

    // ---- control side ----
    // Plays `clip` on `voice` from `startFrame`; a null clip stops the voice.
    void Start(int voice, const AudioClip* clip, double startFrame, const VoiceParams& params);
    void Stop(int voice) { Start(voice, nullptr, 0, VoiceParams{}); }
    void SetParams(int voice, const VoiceParams& params);
    VoiceStatus Status(int voice) const;
    void SetMasterVolume(float volume);
    // Pauses every voice (they keep their positions).
    void SetPaused(bool paused);
    std::uint64_t blocksStarted() const { return blocksStarted_.load(std::memory_order_seq_cst); }
    std::uint64_t blocksFinished() const { return blocksFinished_.load(std::memory_order_acquire); }

    // ---- render side ----
    // Writes `frames` stereo frames (2 × frames floats), clamped to -1..1.
    void Render(float* out, int frames);
    // Moves every voice on by `seconds` as rendering would, without producing samples.
    void Advance(double seconds);

  private:
    struct Slot;
    struct Live;
    void Adopt(int voice, bool keepTail);
    void Publish(int voice);
    std::uint64_t StepFor(const AudioClip& clip, float pitch) const;
    void MixVoice(Live& live, float target, bool holding, float* out, int frames);
    void Skip(Live& live, std::uint64_t frames);

    int voiceCount_;
    int sampleRate_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<Live[]> live_;
    std::atomic<float> masterVolume_{1.0f};
    std::atomic<bool> paused_{false};
    std::atomic<std::uint64_t> blocksStarted_{0};
    std::atomic<std::uint64_t> blocksFinished_{0};
    double advanceCarry_ = 0;  // render side: fraction of a frame left over by Advance
};

}  // namespace engine
