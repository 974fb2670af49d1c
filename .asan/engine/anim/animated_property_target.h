#pragma once
// Implemented by components whose named floats clips may animate (a colour's alpha, a fill
// amount, a light's intensity ...). Names are resolved once, when a clip is bound, to ids the
// component chooses; per frame only ids are used.
#include <string_view>

namespace engine {

class AnimatedPropertyTarget {
  public:
    virtual ~AnimatedPropertyTarget() = default;
    // The id of a property this component animates, or -1.
    virtual int FindAnimatedProperty(std::string_view name) const = 0;
    virtual float GetAnimatedProperty(int id) const = 0;
    virtual void SetAnimatedProperty(int id, float value) = 0;
};

}  // namespace engine
