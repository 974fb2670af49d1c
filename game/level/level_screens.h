#pragma once
// The level screens a gameplay scene's run opens: the complete screen with its rate-us
// prompt, the revive offer, the failed screen and the loading overlay.
namespace engine {
class GameObject;
}

namespace game {

class GameManager;

void SetLevelScreens(GameManager& run);

// The rate-us prompt (NewRateUsManager) over the complete screen; its buttons go on with the
// complete screen's next-level step.
engine::GameObject* BuildRateUsPanel();

}  // namespace game
