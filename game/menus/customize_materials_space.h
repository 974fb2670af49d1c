#pragma once
// A faint breathing glow on a material: its emission colour is nudged up and down by a tiny
// step every 2 s, starting from `minEmissionValue` × `color`.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {
class Material;
}

namespace game {

class CustomizeMaterialsSpace : public engine::Behaviour {
  public:
    static constexpr float kStep = 0.000001f;
    static constexpr float kPeriod = 2.0f;

    std::vector<std::shared_ptr<engine::Material>> spaceMaterials;  // the first is used
    bool isEmision = false;
    float minEmissionValue = 0;
    float currentValue = 0;
    engine::Color color = engine::Color::white();

    void Start() override;

  private:
    void Raise();
    void Lower();
    void Apply();
};

}  // namespace game
