#pragma once
// The simple clip player for level props: a list of named clips, one playing at a time, with
// a wrap mode and speed per clip. It shares clips, events and binding with the Animator but has
// no state machine and writes only what the playing clip animates.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_channels.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_event_handlers.h"
#include "engine/core/behaviour.h"

namespace engine {

// Playback of one clip of an Animation component.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;                        // negative plays backwards
    WrapMode wrapMode = WrapMode::Default;  // Default: the component's, else the clip's
    double time = 0;                        // unwrapped seconds

    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const {
        const float l = length();
        return l > 0 ? static_cast<float>(time / l) : 0.0f;
    }
    void SetNormalizedTime(float t) { time = static_cast<double>(t) * length(); }

  private:
    friend class Animation;
    int firstChannel = 0;
    bool started = false;  // entered but not yet stepped: its entry events are due
};

class Animation : public Behaviour {
  public:
    // The first clip added becomes the default clip. Name defaults to the clip's.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    AnimationState* GetState(std::string_view name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    void SetDefaultClip(std::string_view name);
    const AnimationClip* clip() const;

    bool playAutomatically = true;  // play the default clip whenever the component is enabled
    WrapMode wrapMode = WrapMode::Default;
    bool unscaledTime = false;

    // Plays the named (or default) clip, stopping any other. A clip already playing keeps its
    // time; otherwise it starts at its beginning (its end when its speed is negative). Returns
    // false when there is no such clip.
    bool Play(std::string_view name = {});
    void Stop();
    void Rewind();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Writes the playing clip's pose at its current time without advancing.
    void Sample();

    template <class... Args>
    void AddEventHandler(std::string functionName, Args&&... handler) {
        events_.Add(std::move(functionName), std::forward<Args>(handler)...);
    }
    AnimationEventHandlers& eventHandlers() { return events_; }

    // Advances the playing clip (the AnimationSystem calls it each frame).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void Bind();
    void Write(const AnimationState& s);
    int Find(std::string_view name) const;

    std::deque<AnimationState> states_;  // stable addresses for GetState
    int defaultClip_ = -1;
    int playing_ = -1;
    bool bound_ = false;
    AnimationChannels channels_;
    std::vector<int> curveChannels_;
    AnimationEventHandlers events_;
};

}  // namespace engine
