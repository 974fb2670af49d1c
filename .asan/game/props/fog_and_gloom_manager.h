#pragma once
// Sets the environment's ambient light and fog when the level starts: snow has fog, its cold
// light and falling snow; elsewhere the air is clear. Level 8 (the desert night) is lit by the
// ground colour.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
}

namespace game {

class FogAndGloomManager : public engine::Behaviour {
  public:
    static constexpr int kNightLevel = 8;

    engine::Color groundColor = engine::Color::black();
    engine::Color normalColor = engine::Color::white();
    bool isSnow = false;
    engine::Ref<engine::GameObject> snowObject;

    void Start() override;
    void FogOff();
};

}  // namespace game
