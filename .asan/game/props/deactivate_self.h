#pragma once
// A menu entry that locks itself: `Deactivate` greys its button, shows the lock and hides
// the entry; `SelfActivate` clears the stored multiplayer choice and brings the entry back
// half a second later.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class DeactivateSelf : public engine::Behaviour {
  public:
    static constexpr const char* kMultiplayerModeKey = "MultiplayerMode";

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> Lock;

    void Deactivate();
    void SelfActivate();
    void ActivateSelf();
};

}  // namespace game
