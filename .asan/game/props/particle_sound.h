#pragma once
// Plays a sound each time its particle effect gives birth to particles (fireworks, sparks).
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleSound : public engine::Behaviour {
  public:
    engine::AudioClipPtr OnBirthSound;
    engine::Ref<engine::ParticleSystem> emitter;
    int particleNum = 0;  // live particles at the last look

    void Update() override;
};

}  // namespace game
