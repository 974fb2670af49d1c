#pragma once
// The online bet card of the mode view: its "hot deal" overlay comes off and the card can be
// pressed once the view has started.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class MultiPlayerMode : public engine::Behaviour {
  public:
    static engine::Ref<MultiPlayerMode> ins;

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> hotDealOff;

    void Awake() override { ins = this; }
    void Start() override { UnlockMode(); }
    void UnlockMode();
};

}  // namespace game
