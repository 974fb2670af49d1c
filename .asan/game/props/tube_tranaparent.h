#pragma once
// A tube the rider drives through: once inside, its walls turn see-through and the inside
// sound plays.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class tubeTranaparent : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> transparentMaterial;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::AudioSource> inssideLoopAudio;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
