#pragma once
// A named, immutable-once-shared piece of animation: keyframed curves on child transforms,
// named float curves, and events at times. Clips are authored in code with the Set* builders
// and shared between animators through shared_ptr<const AnimationClip>.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class WrapMode {
    Default,       // whatever the clip says (for the legacy Animation component)
    Once,          // play to the end, then stop
    Loop,          // wrap round
    PingPong,      // forwards, backwards, forwards ...
    ClampForever,  // hold the last frame and keep playing
};

// A call made when playback passes `time`: the handler registered under functionName on the
// animating component receives the event.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

struct FloatKey {
    float time;
    float value;
};
struct Vector3Key {
    float time;
    Vector3 value;
};
struct QuaternionKey {
    float time;
    Quaternion value;
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return name_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool isLooping() const {
        return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong;
    }

    // The last key or event time unless set explicitly.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // Builders; keys may be given in any order. A second curve for the same path and property
    // replaces the first.
    AnimationClip& SetLocalPosition(std::string path, std::initializer_list<Vector3Key> keys,
                                    Interpolation interp = Interpolation::Smooth);
    AnimationClip& SetLocalScale(std::string path, std::initializer_list<Vector3Key> keys,
                                 Interpolation interp = Interpolation::Smooth);
    AnimationClip& SetLocalEulerAngles(std::string path, std::initializer_list<Vector3Key> keys,
                                       Interpolation interp = Interpolation::Smooth);
    AnimationClip& SetLocalRotation(std::string path, std::initializer_list<QuaternionKey> keys,
                                    Interpolation interp = Interpolation::Smooth);
    AnimationClip& SetActive(std::string path, std::initializer_list<FloatKey> keys);
    // A named float, read through the animator's float parameter of the same name.
    AnimationClip& SetFloat(std::string name, std::initializer_list<FloatKey> keys,
                            Interpolation interp = Interpolation::Smooth);
    // A named float of a component on the target (see AnimatedPropertyTarget).
    AnimationClip& SetComponentFloat(std::string path, std::string property,
                                     std::initializer_list<FloatKey> keys,
                                     Interpolation interp = Interpolation::Linear);
    // Vector forms for keys built in loops.
    AnimationClip& SetVector3Curve(std::string path, CurveProperty property,
                                   const std::vector<Vector3Key>& keys,
                                   Interpolation interp = Interpolation::Smooth);
    AnimationClip& SetFloatCurve(std::string path, CurveProperty property, std::string name,
                                 const std::vector<FloatKey>& keys,
                                 Interpolation interp = Interpolation::Smooth);

    AnimationClip& AddEvent(AnimationEvent event);
    AnimationClip& AddEvent(float time, std::string functionName);

    const std::vector<AnimationCurve>& curves() const { return curves_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    AnimationCurve& CurveFor(std::string path, CurveProperty property, std::string name);

    std::string name_;
    WrapMode wrapMode_;
    float length_ = -1;  // negative: derived from keys and events
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
