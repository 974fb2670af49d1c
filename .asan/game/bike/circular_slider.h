#pragma once
// The HUD's circular nitro gauge: fill images and a needle that turns once clockwise over a
// full tank. The bike's nitro routine writes `_value` and `isActive` and plays `sourceNos`.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class AudioSource;
class Transform;
class UiImage;
}  // namespace engine

namespace game {

class _circular_slider : public engine::Behaviour {
  public:
    bool isActive = false;
    std::vector<engine::Ref<engine::UiImage>> _bar;
    engine::Ref<engine::Transform> button;  // the needle
    engine::Ref<engine::AudioSource> sourceNos;
    float _value = 100;  // 0..100
    float amount = 1;    // 0..1
    float buttonAngle = 0;
    engine::Vector3 angle;

    void Start() override;
    void Update() override;

    // Redraws the gauge for `value` in 0..100.
    void HealthChange(float value);

    // Builds a gauge face, a radial fill and a needle under `parent` (the display's N2O
    // button) with the slider that drives them, and returns the slider.
    static _circular_slider* Build(engine::Transform* parent);
};

}  // namespace game
