#pragma once
// Recolours the scene's light as the rider enters: colour `lightNumb` of `lightObject` at
// `lightIntensity`.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class ChangeDirectionLightColor;

class spaceLightEffect : public engine::Behaviour {
  public:
    engine::Ref<ChangeDirectionLightColor> lightObject;
    int lightNumb = 0;
    float lightIntensity = 1;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
