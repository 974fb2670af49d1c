/*
 * Assigns mixer voices to sources and carries their settings across to the mixer. A voice with an
 * owner is taken; its index is the same in voices_ and in the mixer, and a main clip's index is
 * also kept in the source's voice_. BeginFrame sends parameters, moves headless time on and
 * collects finished voices; EndFrame settles pending plays and sends the frame's changes. Clips
 * leaving a voice wait in retired_ until rendering has moved past them.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr int kCaptureBlock = 1024;
}

AudioSystem::AudioSystem(World& world, Options options)
    : world_(world),
      mixer_(options.voices, options.sampleRate),
      device_(mixer_),
      voices_(static_cast<std::size_t>(options.voices)) {
    sources_.reserve(64);
    retired_.reserve(static_cast<std::size_t>(options.voices) * 2);
    world_.AddSubsystem(this);
    std::vector<AudioSource*> existing;
    world_.FindObjectsOfType<AudioSource>(existing);
    for (AudioSource* s : existing)
        if (s->isActiveAndEnabled()) Register(s);
}

AudioSystem::~AudioSystem() {
    // voices_ and retired_ are declared after device_ and so are destroyed before it. Closing the
    // device here stops the callback before their clips can be freed. Sources may outlive the
    // system, so their links to it are cut below.
    world_.RemoveSubsystem(this);
    device_.Close();
    StopCapture();
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_ = -1;
    }
}

bool AudioSystem::OpenDevice() {
    if (device_.isOpen()) return true;
    // A capture renders on the main thread and a device on its own, while the mixer allows one
    // rendering thread, so the two exclude each other.
    if (capture_.isOpen()) {
        Log("Audio: a capture is running, not opening the device");
        return false;
    }
    return device_.Open(mixer_.sampleRate());
}

void AudioSystem::CloseDevice() {
    device_.Close();
    FreeRetired();
}

bool AudioSystem::StartCapture(const std::string& path) {
    if (device_.isOpen()) {
        Log("Audio: capture needs the headless mixer, the device is open");
        return false;
    }
    if (!capture_.Open(path, AudioMixer::kChannels, mixer_.sampleRate())) return false;
    captureBuffer_.assign(std::size_t(kCaptureBlock) * AudioMixer::kChannels, 0.0f);
    captureCarry_ = 0;
    return true;
}

bool AudioSystem::StopCapture() {
    return capture_.Close();
}

int AudioSystem::voicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.owner != nullptr; }));
}

void AudioSystem::Register(AudioSource* source) {
    if (source->system_ == this) return;
    source->system_ = this;
    sources_.push_back(source);
    // A source that was told to play before the system existed starts sounding now.
    if (source->state_ != AudioSource::State::Stopped && source->playing_)
        StartMain(*source, double(source->time_) * source->playing_->frequency());
}

void AudioSystem::Unregister(AudioSource* source) {
    if (source->system_ != this) return;
    StopAll(*source);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
    source->system_ = nullptr;
}

int AudioSystem::Acquire() {
    int oldest = -1;
    // A free voice wins at once. Otherwise the one-shot with the lowest start order gives way: of
    // two with orders 3 and 7, the 3 is released. Main clips are never taken, so the result is -1
    // when they fill all voices.
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        const Voice& v = voices_[i];
        if (!v.owner) return i;
        if (v.oneShot && (oldest < 0 || v.order < voices_[oldest].order)) oldest = i;
    }
    if (oldest >= 0) {
        Release(oldest);
        return oldest;
    }
    if (!warnedFull_) {
        Log("Audio: all " + std::to_string(voices_.size()) + " voices are busy, a sound is lost");
        warnedFull_ = true;
    }
    return -1;
}

void AudioSystem::Release(int voice) {
    Voice& v = voices_[voice];
    if (v.owner && !v.oneShot) v.owner->voice_ = -1;
    mixer_.Stop(voice);
    // The block count must be read after Stop, because a block already started by then may still
    // be reading the clip. Moving the pointer keeps the clip alive without a gap.
    if (v.clip) retired_.push_back({std::move(v.clip), mixer_.blocksStarted()});
    v = Voice{};
}

VoiceParams AudioSystem::ParamsFor(const Voice& v) const {
    const AudioSource& s = *v.owner;
    VoiceParams p;
    // A NaN or infinite volume becomes silence. The one-shot scale is applied after the clamp, so
    // volume 0.5 with scale 2 gives a gain of 1.
    const float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    p.volume = s.mute ? 0.0f : volume * v.volumeScale;
    p.pitch = s.pitch;
    p.loop = !v.oneShot && s.loop;
    p.paused = s.state_ == AudioSource::State::Paused;
    return p;
}

bool AudioSystem::StartMain(AudioSource& source, double startFrame) {
    int index = source.voice_;
    AudioClipPtr previous;  // a restart reuses the voice; its old clip may still be read
    if (index >= 0) {
        previous = std::move(voices_[index].clip);
    } else {
        index = Acquire();
        if (index < 0) return false;
    }
    Voice& v = voices_[index];
    v.owner = &source;
    v.clip = source.playing_;
    v.volumeScale = 1.0f;
    v.oneShot = false;
    v.order = nextOrder_++;
    source.voice_ = index;
    // ParamsFor reads the source's state_, so callers must set it before starting. The previous
    // clip is retired after this call, once the mixer has been pointed at the new one.
    mixer_.Start(index, v.clip.get(), startFrame, ParamsFor(v));
    if (previous) retired_.push_back({std::move(previous), mixer_.blocksStarted()});
    return true;
}

void AudioSystem::StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    const int index = Acquire();
    if (index < 0) return;
    Voice& v = voices_[index];
    v.owner = &source;
    v.clip = std::move(clip);
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    v.oneShot = true;
    v.order = nextOrder_++;
    mixer_.Start(index, v.clip.get(), 0, ParamsFor(v));
}

void AudioSystem::StopAll(AudioSource& source) {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
        if (voices_[i].owner == &source) Release(i);
}

void AudioSystem::ApplyParams(const AudioSource& source) {
    // One-shots share the owner, so pausing a source pauses them as well.
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
        if (voices_[i].owner == &source) mixer_.SetParams(i, ParamsFor(voices_[i]));
}

VoiceStatus AudioSystem::MainStatus(const AudioSource& source) const {
    // A source without a voice counts as ended, which makes isPlaying false even if its state
    // still says Playing.
    if (source.voice_ < 0) return {0, true};
    return mixer_.Status(source.voice_);
}

void AudioSystem::ReleaseMainIfEnded(AudioSource& source) {
    if (source.voice_ >= 0 && mixer_.Status(source.voice_).ended) {
        // Release also resets the source's voice_ to -1, so the next Play acquires a voice afresh.
        Release(source.voice_);
        source.state_ = AudioSource::State::Stopped;
        source.time_ = 0;
    }
}

void AudioSystem::SyncParams() {
    mixer_.SetMasterVolume(std::isfinite(AudioListener::volume)
                               ? std::clamp(AudioListener::volume, 0.0f, 1.0f)
                               : 0.0f);
    mixer_.SetPaused(AudioListener::pause);
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i)
        if (voices_[i].owner) mixer_.SetParams(i, ParamsFor(voices_[i]));
}

void AudioSystem::CollectEnded() {
    for (int i = 0; i < static_cast<int>(voices_.size()); ++i) {
        Voice& v = voices_[i];
        if (!v.owner || !mixer_.Status(i).ended) continue;
        // The owner is read before Release clears the voice. The end of a one-shot leaves the
        // source's state and time alone.
        AudioSource* owner = v.oneShot ? nullptr : v.owner;
        Release(i);
        if (owner) {
            owner->state_ = AudioSource::State::Stopped;
            owner->time_ = 0;
        }
    }
}

void AudioSystem::FreeRetired() {
    if (retired_.empty()) return;
    const std::uint64_t finished = mixer_.blocksFinished();
    const bool idle = !device_.isOpen();  // nothing renders concurrently
    // With a device open, a clip stamped 10 is kept while the finished count is 10 and dropped
    // once it reads 11. Without one, the whole list can go at once.
    std::erase_if(retired_, [&](const Retired& r) { return idle || r.block < finished; });
}

void AudioSystem::RenderCaptured(double seconds) {
    // The fraction of a frame is carried over so that the recording does not drift from game time.
    // At 48000 Hz, two frames of 0.0167 s give 801.6 and then 802.2, written as 801 and 802 with
    // 0.2 left.
    double exact = seconds * mixer_.sampleRate() + captureCarry_;
    auto frames = static_cast<std::uint64_t>(std::floor(exact));
    captureCarry_ = exact - double(frames);
    while (frames > 0) {
        // Long frames are split to fit the buffer: 2400 frames go out as 1024, 1024 and 352.
        const int n = static_cast<int>(std::min<std::uint64_t>(frames, kCaptureBlock));
        mixer_.Render(captureBuffer_.data(), n);
        capture_.Write(captureBuffer_.data(), static_cast<std::size_t>(n));
        frames -= static_cast<std::uint64_t>(n);
    }
}

void AudioSystem::BeginFrame() {
    // Parameters go first, so the headless step below already runs with the current pitch, loop
    // and pause. With a device open its callback moves the voices instead.
    SyncParams();
    if (!device_.isOpen()) {
        const double dt = world_.clock().unscaledDeltaTime;
        if (capture_.isOpen())
            RenderCaptured(dt);
        else
            mixer_.Advance(dt);
    }
    CollectEnded();
    FreeRetired();
}

void AudioSystem::EndFrame() {
    // Sources may be added to the list while playing on awake; index, do not iterate.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        if (!s->awakePlayPending_) continue;
        // The flag is cleared even if there is still no clip, so one assigned in a later frame
        // does not start by itself.
        s->awakePlayPending_ = false;
        if (s->playOnAwake && s->clip) s->Play();
    }
    SyncParams();
    CollectEnded();
    FreeRetired();
}

}  // namespace engine
