#pragma once
// A light and the colours it may take; `spaceLightEffect` volumes pick one.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Light;
}

namespace game {

class ChangeDirectionLightColor : public engine::Behaviour {
  public:
    engine::Ref<engine::Light> lightss;
    std::vector<engine::Color> colors;
};

}  // namespace game
