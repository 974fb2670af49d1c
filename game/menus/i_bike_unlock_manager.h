#pragma once
// Keeps a bike model out of sight until asked: hidden whenever this is enabled or disabled,
// shown by ShowBike.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class I_BikeUnlockManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> bike3dModels;

    void OnEnable() override;
    void OnDisable() override;
    void ShowBike();
};

}  // namespace game
