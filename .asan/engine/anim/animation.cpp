/*
 * Plays one named clip at a time on a component's object. Play selects a state, Step moves its
 * time on and fires the events it passed, and Write samples the clip's curves and applies the
 * pose. Curves are bound to channels lazily: adding or replacing a clip clears bound_, and the
 * next Step or Write binds them all again. playing_ and defaultClip_ are indices into states_,
 * with -1 for none. The component is registered with the AnimationSystem only while enabled.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_timeline.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// An empty name falls back to the clip's own. A known name gets its clip replaced in place,
// keeping its time and settings; otherwise a new state is added, and the first one becomes the
// default.
AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (name.empty() && clip) name = clip->name();
    if (int existing = Find(name); existing >= 0) {
        states_[static_cast<std::size_t>(existing)].clip = std::move(clip);
        bound_ = false;
        return states_[static_cast<std::size_t>(existing)];
    }
    AnimationState& s = states_.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(clip);
    if (defaultClip_ < 0) defaultClip_ = static_cast<int>(states_.size()) - 1;
    bound_ = false;
    return s;
}

int Animation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationState* Animation::GetState(std::string_view name) {
    const int i = Find(name);
    return i >= 0 ? &states_[static_cast<std::size_t>(i)] : nullptr;
}

void Animation::SetDefaultClip(std::string_view name) {
    if (int i = Find(name); i >= 0) defaultClip_ = i;
}

const AnimationClip* Animation::clip() const {
    return defaultClip_ >= 0 ? states_[static_cast<std::size_t>(defaultClip_)].clip.get() : nullptr;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && states_[static_cast<std::size_t>(playing_)].name == name;
}

// The state's own mode wins, then the component's, then the clip's; Default means ask the next
// one.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip ? s.clip->wrapMode() : WrapMode::Once;
}

void Animation::Bind() {
    channels_.Clear();
    curveChannels_.clear();
    for (AnimationState& s : states_) {
        // All clips share one flat channel list. With clips of 3 and 2 curves, the states start at
        // 0 and 3, so curve 1 of the second clip uses entry 4.
        s.firstChannel = static_cast<int>(curveChannels_.size());
        if (!s.clip) continue;
        for (const auto& curve : s.clip->curves())
            curveChannels_.push_back(channels_.Bind(*transform(), curve));
    }
    bound_ = true;
}

bool Animation::Play(std::string_view name) {
    const int i = name.empty() ? defaultClip_ : Find(name);
    if (i < 0 || !states_[static_cast<std::size_t>(i)].clip) return false;
    // Playing the current clip again succeeds without restarting it.
    if (i == playing_) return true;
    AnimationState& s = states_[static_cast<std::size_t>(i)];
    // A clip played backwards starts at its end.
    s.time = s.speed < 0 ? s.length() : 0.0;
    s.started = true;
    playing_ = i;
    return true;
}

void Animation::Stop() {
    if (playing_ >= 0) states_[static_cast<std::size_t>(playing_)].time = 0;
    playing_ = -1;
}

void Animation::Rewind() {
    if (playing_ >= 0) {
        AnimationState& s = states_[static_cast<std::size_t>(playing_)];
        s.time = s.speed < 0 ? s.length() : 0.0;
    }
}

void Animation::Write(const AnimationState& s) {
    if (!bound_) Bind();
    if (!s.clip) return;
    const float t = WrapClipTime(s.time, s.length(), EffectiveWrap(s));
    channels_.BeginPose();
    channels_.BeginLayer();
    const auto& curves = s.clip->curves();
    for (std::size_t c = 0; c < curves.size(); ++c)
        channels_.Accumulate(curveChannels_[static_cast<std::size_t>(s.firstChannel) + c],
                             curves[c], t, 1);
    channels_.EndLayer(true, 1);
    channels_.Apply(true);
}

// Shows the pose at the current time without advancing it or firing events.
void Animation::Sample() {
    if (playing_ >= 0) Write(states_[static_cast<std::size_t>(playing_)]);
}

void Animation::Step(float dt) {
    if (playing_ < 0 || !isActiveAndEnabled()) return;
    if (!bound_) Bind();
    const int index = playing_;
    AnimationState& s = states_[static_cast<std::size_t>(index)];
    const WrapMode wrap = EffectiveWrap(s);
    auto dispatch = [&](const AnimationEvent& e) { events_.Dispatch(e, *this); };
    if (s.started) {
        // The first frame shows the start and fires what sits right on it.
        s.started = false;
        ForEachPassedEvent(*s.clip, wrap, s.time, s.time, true, dispatch);
    } else {
        const double before = s.time;
        // The time is not wrapped here; Write folds it into the clip through WrapClipTime, while
        // the events and the end test need the raw value.
        s.time += static_cast<double>(dt) * s.speed;
        ForEachPassedEvent(*s.clip, wrap, before, s.time, false, dispatch);
    }
    if (playing_ != index) return;  // a handler played another clip or stopped this one
    Write(s);
    const double length = s.length();
    const bool ended = s.speed >= 0 ? s.time >= length : s.time <= 0;
    if (wrap == WrapMode::Once && ended) {
        // Once stops after showing its last frame, rewound for the next Play.
        playing_ = -1;
        // The pose was written above, so resetting the time does not change what is shown.
        s.time = 0;
    }
}

void Animation::OnEnable() {
    if (AnimationSystem* sys = gameObject()->world().GetSubsystem<AnimationSystem>())
        sys->Register(this);
    if (playAutomatically && defaultClip_ >= 0) {
        // Cleared first, because Play would otherwise return early if the default clip was still
        // marked as playing, and it would not restart.
        playing_ = -1;
        Play();
    }
}

void Animation::OnDisable() {
    if (AnimationSystem* sys = gameObject()->world().GetSubsystem<AnimationSystem>())
        sys->Unregister(this);
}

}  // namespace engine
