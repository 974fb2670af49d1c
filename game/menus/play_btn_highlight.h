#pragma once
// The play button pulses until the player has pressed it once, across launches (the
// preference "Pressed").
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class PlayBtnHighlight : public engine::Behaviour {
  public:
    static constexpr const char* kPressedKey = "Pressed";
    bool IsFirstTimePlay = false;
    engine::Ref<engine::Animator> pulse;  // none: the animator on this object

    void Start() override;
    void SetFirstTimePlay();
};

}  // namespace game
