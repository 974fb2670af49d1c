#pragma once
// Hides the desert scenery where a level brings its own.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class offDesertEnvironment : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> desertObject;

    void Start() override;
};

}  // namespace game
