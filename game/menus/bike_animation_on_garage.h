#pragma once
// A showroom bike rising onto its stand: when enabled it moves to the stand's height keeping its
// x and z; the first time only, it plays its sound (the engine's rev).
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class BikeAnimationOnGarage : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioSource> sources;
    bool onlyOnce = true;
    float height = 1.5f;  // world height of the stand's top

    void OnEnable() override;
};

}  // namespace game
