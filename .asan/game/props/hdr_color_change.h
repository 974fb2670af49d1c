#pragma once
// Makes its object glow in `colorStart` from the start (signs, lava, neon).
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class HDRColorChange : public engine::Behaviour {
  public:
    engine::Color colorStart = engine::Color::white();
    engine::Ref<engine::MeshRenderer> rend;  // its own, taken when first active

    void Start() override;
};

}  // namespace game
