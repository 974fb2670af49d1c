/*
 * Keeps the play state of a sound source and turns its calls into voice requests to the audio
 * system. While a voice serves the main clip the mixer holds the true position, so time_ counts
 * when the source is stopped or has no voice. Play, Pause, UnPause and SetTime run Refresh before
 * testing the state, so a clip that has run out is handled as stopped.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

AudioSource::~AudioSource() {
    // Normally OnDisable has already left the system; this covers a teardown without callbacks.
    if (system_) system_->Unregister(this);
}

void AudioSource::OnEnable() {
    if (auto* system = gameObject()->world().GetSubsystem<AudioSystem>()) system->Register(this);
    if (!playOnAwake) return;
    if (clip)
        Play();
    else
        awakePlayPending_ = true;  // decided at the end of the frame
}

void AudioSource::Start() {
    // Without an audio system nobody else settles a play-on-awake left open by OnEnable.
    if (!awakePlayPending_) return;
    awakePlayPending_ = false;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->Unregister(this);
}

void AudioSource::OnDestroy() {
    if (system_) system_->Unregister(this);
}

void AudioSource::Refresh() {
    if (system_) system_->ReleaseMainIfEnded(*this);
}

void AudioSource::StartMain(double seconds) {
    // The mixer counts in clip frames: 1.5 s into a 44100 Hz clip is frame 66150. Without a system
    // the state stays as the caller set it and time_ does not move.
    if (system_ && !system_->StartMain(*this, seconds * playing_->frequency())) {
        state_ = State::Stopped;  // no voice to be heard on: it never started
        time_ = 0;
    }
}

void AudioSource::Play() {
    awakePlayPending_ = false;
    if (!isActiveAndEnabled()) {
        Log("Can not play a disabled audio source");
        return;
    }
    if (!clip) return;
    Refresh();
    // If another clip was assigned during the pause this test fails, and the new clip starts from
    // 0 below.
    if (state_ == State::Paused && playing_ == clip) {
        UnPause();
        return;
    }
    // A time set while stopped is used here; calling Play during playback restarts the clip from
    // 0.
    const double start = state_ == State::Stopped ? time_ : 0.0;
    state_ = State::Playing;
    playing_ = clip;
    time_ = static_cast<float>(start);
    StartMain(start);
}

void AudioSource::Pause() {
    awakePlayPending_ = false;
    Refresh();
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (system_) system_->ApplyParams(*this);
}

void AudioSource::UnPause() {
    Refresh();
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (system_) system_->ApplyParams(*this);
}

void AudioSource::Stop() {
    awakePlayPending_ = false;
    state_ = State::Stopped;
    time_ = 0;
    if (system_) system_->StopAll(*this);
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing) return false;
    // This is const, so it asks the mixer about the end and leaves releasing the voice to Refresh
    // or the system's frame steps.
    return !(system_ && system_->MainStatus(*this).ended);
}

float AudioSource::time() const {
    if (state_ == State::Stopped || !system_ || voice_ < 0) return time_;
    const VoiceStatus status = system_->MainStatus(*this);
    if (status.ended) return 0.0f;
    return static_cast<float>(status.position / playing_->frequency());
}

void AudioSource::SetTime(float seconds) {
    const AudioClipPtr& target = state_ == State::Stopped ? clip : playing_;
    if (!std::isfinite(seconds)) return;
    seconds = std::max(seconds, 0.0f);
    if (target) seconds = std::min(seconds, target->length());
    Refresh();
    if (state_ == State::Stopped || !system_) {
        time_ = seconds;
        return;
    }
    // The seek restarts the clip at the new frame. A paused source stays paused, because its state
    // is sent along with the start.
    StartMain(seconds);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log("Can not play a disabled audio source");
        return;
    }
    if (oneShot && system_) system_->StartOneShot(*this, std::move(oneShot), volumeScale);
}

}  // namespace engine
