#pragma once
// The main menu's daily-reward calendar and settings views.
namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIViews;
class MM_DailyReward;
class SettingsManager;

// Seven day cards with their claim buttons and ticks; `backButton` is the top bar's. The
// calendar's behaviour goes on `host`, which is active from the menu's start (it opens itself).
MM_DailyReward* BuildDailyRewardView(UIViews* view, engine::GameObject* host,
                                     engine::GameObject* backButton);
// Sound, graphics and about tabs.
SettingsManager* BuildSettingsView(UIViews* view, engine::AudioSource* click,
                                   engine::AudioSource* music);

}  // namespace game
