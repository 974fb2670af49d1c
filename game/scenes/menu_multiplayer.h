#pragma once
// The menu's multiplayer screens: the bet view's stake buttons, the one-time player details
// (name field and country list) and the two search panels (after the details in the
// multiplayer mode, after a bet in the online bet mode), wired to the level selection that
// switches between them.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LevelSelectionManager;
class MultiplayerCoinsHandler;
class UIViews;

// The stakes of the bet buttons, cheapest first.
inline constexpr int kBetStakes[4] = {500, 1000, 2500, 5000};

// The bet view's content; its handler's cash display is wired once the top bar exists.
MultiplayerCoinsHandler* BuildBetView(UIViews* view, LevelSelectionManager* levels);
// The details and search panels, as pop-ups over `root`, set on `levels`.
void BuildMultiplayerPanels(engine::Transform* root, LevelSelectionManager* levels);

}  // namespace game
