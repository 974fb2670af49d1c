#pragma once
// Presses a tutorial panel's button by itself a moment after a scene event asks, as if the
// player had tapped it (the panels walk on to their next page).
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class OnATutorial : public engine::Behaviour {
  public:
    static constexpr float kDelay = 0.35f;

    engine::Ref<engine::GameObject> objectTut;
    engine::Ref<engine::Button> btn;

    void OnAObject();
    void NextPanelTransition();
};

}  // namespace game
