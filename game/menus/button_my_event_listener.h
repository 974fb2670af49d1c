#pragma once
// Gives a button the click handlers authored for it, replacing whatever it had.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Button;
}

namespace game {

class ButtonMyEventListener : public engine::Behaviour {
  public:
    engine::Ref<engine::Button> btn;
    engine::UiEvent<> buttonEvnt;
    void Awake() override;
};

}  // namespace game
