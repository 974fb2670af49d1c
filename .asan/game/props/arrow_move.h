#pragma once
// Scrolls an arrow texture sideways with game time, so painted arrows seem to run along.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine {
class Material;
}

namespace game {

class ArrowMove : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Material> arrowMat;
    engine::Vector2 TileOffset;
    float scrollSpeed = 0;

    void FixedUpdate() override;
};

}  // namespace game
