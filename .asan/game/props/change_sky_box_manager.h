#pragma once
// Gives the sky dome its material for the selected level: the night sky in level 8 (0-based),
// the day sky everywhere else.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class ChangeSkyBoxManager : public engine::Behaviour {
  public:
    static constexpr int kNightLevel = 8;

    engine::Ref<engine::MeshRenderer> sky;
    std::vector<std::shared_ptr<engine::Material>> tex;  // day, night

    void Start() override;
};

}  // namespace game
