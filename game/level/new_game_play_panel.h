#pragma once
// The in-level display. For now: the control widgets the bike's controls wire to (hold
// controls `accelerate`, `brake`, `left` (lean back), `right` (lean forward); the `N2O` button
// with its gauge slot; two `jump` buttons) and the flip counters the bike reports to. The
// level-play work adds the countdown, clock, contracts and pause screen.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class EventTrigger;
class GameObject;
}  // namespace engine

namespace game {

class NewGamePlayPanel : public engine::Behaviour {
  public:
    static engine::Ref<NewGamePlayPanel> instanceGamePlay;

    engine::Ref<engine::EventTrigger> accelerate, brake, left, right;
    engine::Ref<engine::Button> N2O;
    std::vector<engine::Ref<engine::Button>> jump;

    int _front_flip = 0;
    int _back_flips = 0;
    float totalAirTime = 0;

    void Awake() override { instanceGamePlay = this; }
    void Front_flip_popup() { ++_front_flip; }
    void Back_flip_popup() { ++_back_flips; }

    // Builds the display's canvas and widgets in the current scene: hold controls low on the
    // screen within reach of both thumbs, nitro and jump above them.
    static NewGamePlayPanel* Build();
};

}  // namespace game
