#pragma once
// Scrolls the texture of its own material upwards with game time (running text, conveyors).
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine {
class Material;
}

namespace game {

class OffsetChangeScript : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> movingText;  // its own renderer's, taken when created
    float scrollSpeed = 0.1f;
    engine::Vector2 tileOffset;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Apply();
};

}  // namespace game
