#pragma once
// The main menu's free cash: the four-step video ladder with its claimed marks, a quick
// video for 1000, and the menu's video requests, the garage's not-enough-cash video among them.
namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIViews;
class NewMenuAdsManager;

// The ladder's amounts, step 1 to 4 (its buttons' arguments).
inline constexpr int kFreeCashLadder[4] = {500, 1000, 2000, 5000};

// Builds the view's content (the ladder's behaviour goes on the view, so the ladder starts
// over on the first visit of a launch) and the menu's video requests on `host`; the garage's
// not-enough-cash notice is the one its video closes (back to the garage view).
NewMenuAdsManager* BuildFreeCashView(UIViews* view, engine::GameObject* host,
                                     engine::AudioSource* click, UIViews* garageView,
                                     engine::GameObject* notEnoughCash);

}  // namespace game
