#pragma once
// Hides an object when the level starts; level 14 shows it for its first second.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class OffASceneObJect : public engine::Behaviour {
  public:
    static constexpr int kShownAtStartLevel = 14;

    engine::Ref<engine::GameObject> gam;

    void Start() override;
    void OffGam();
};

}  // namespace game
