#pragma once
// Tints a bike's exhaust smoke to suit where it rides: sandy in the desert, sooty on lava, pale
// in the snow; the city keeps the smoke as it is.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct PrefrencesManager;

class ExhaustColorManagement : public engine::Behaviour {
  public:
    ExhaustColorManagement();

    engine::Ref<engine::ParticleSystem> exhaustParticle;
    engine::Color desertColor = engine::Color(0.72f, 0.62f, 0.48f, 0.5f);
    engine::Color lavaColor = engine::Color(0.22f, 0.2f, 0.2f, 0.6f);
    engine::Color snowColor = engine::Color(0.92f, 0.94f, 1.0f, 0.5f);
    PrefrencesManager* preffManager;

    // At the first frame, so a bike built outside a scene load has its exhaust wired by then.
    void Start() override;
};

}  // namespace game
