#pragma once
// A sound emitter on a scene object: one main clip that plays, pauses and stops, plus any number
// of fire-and-forget one-shots. The fields are read by the audio system once per frame, so
// setting volume or pitch every frame costs a store and nothing more; Play, Pause, UnPause,
// Stop and the time setter act at once.
//
// State: stopped -> Play -> playing -> Pause -> paused -> UnPause (or Play) -> playing; Stop
// from any state. A non-looping clip that reaches its end (after length / pitch seconds) is
// stopped again. Disabling the source or deactivating its object stops it; with playOnAwake
// it plays again when it becomes active and enabled.
//
// Time only moves while an AudioSystem serves the world: with a device it is the device's
// clock, headless it is the frame time. Either way it is real time: sound ignores the time
// scale, so a slowed-down game still sounds at its normal speed.
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // speed factor, 0..3 (2 plays an octave up and twice as fast)
    bool loop = false;
    bool mute = false;  // silent, but time goes on
    // Play `clip` when the source becomes active and enabled. A clip assigned later in the same
    // frame (objects built in code rather than in a scene batch) still counts.
    bool playOnAwake = true;

    AudioSource() = default;
    ~AudioSource() override;

    // Starts the clip from the beginning (or from a time set while stopped); resumes it when
    // paused. Logs "Can not play a disabled audio source" when inactive.
    void Play();
    void Pause();
    // Resumes a paused source; does nothing to a stopped one.
    void UnPause();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    // True while the main clip plays: false when stopped, paused or run out. One-shots do not
    // count. A global listener pause leaves it true.
    bool isPlaying() const;
    // Playback position of the main clip in seconds.
    float time() const;
    void SetTime(float seconds);
    // Plays `clip` once on top of whatever the source plays, at volume × volumeScale; it follows
    // the source's later volume, pitch, mute and pause, and ends with Stop.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    void StartMain(double seconds);
    // Takes notice of a main clip that ran out since the last look.
    void Refresh();

    State state_ = State::Stopped;
    AudioClipPtr playing_;  // the clip of the current play (clip may be reassigned)
    float time_ = 0;        // where the next Play starts; the position when unserved
    int voice_ = -1;        // the mixer voice of the main clip
    bool awakePlayPending_ = false;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
