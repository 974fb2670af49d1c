#pragma once
// The level screens a gameplay scene's run opens: the complete screen, the revive offer, the
// failed screen and the loading overlay.
namespace game {

class GameManager;

void SetLevelScreens(GameManager& run);

}  // namespace game
