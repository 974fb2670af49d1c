#pragma once
// The mode and environment selection: which modes and environments are open, the video offer
// for the locked ones, the city opened by progress (10 levels), and the choice written into
// the progress record before the level selection opens.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class UIViews;

class NewModeManager : public engine::Behaviour {
  public:
    static engine::Ref<NewModeManager> ins;
    static int currentModeNumber;   // 0 easy, 1 multiplayer, 2 challenge, 4 online bet
    static int currentEnvironment;  // 1 desert, 2 lava, 3 snow, 4 city
    static bool isCallingForUnlockgVideo;
    // Set by the result screens so the menu reopens the mode path when it loads.
    static bool isModeSelectionShouldEnabled;
    static bool isMultiplayerFromComplete;

    NewModeManager();
    PrefrencesManager* prefManager;

    engine::Ref<engine::GameObject> lavaGrayButton, lavaNormalButton, snowGrayButton,
        snowNormalButton, cityGrayButton;
    engine::Ref<engine::Button> lavaEnvButton, snowEnvButton, cityEnvButton;

    engine::Ref<engine::GameObject> rewardedVideoForModeUnlocking;
    // 0 multiplayer, 1 challenge, 2 lava, 3 snow.
    std::vector<std::shared_ptr<engine::Sprite>> popUpPanelImages;
    engine::Ref<engine::UiImage> spriteImg;
    engine::Ref<engine::Text> popUpTitleTxt;
    // What the pending video unlocks: 0 multiplayer, 1 challenge, 2 lava, 3 snow, 4+ city.
    int rewardedVideoNumber = 0;

    engine::Ref<UIViews> levelSelectionView;
    std::vector<engine::Ref<engine::UiImage>> backGroundImage;  // two images
    std::shared_ptr<engine::Sprite> desertbackGround, lavabackGround, snowbackGround,
        cityBackGround;

    engine::Ref<UIViews> modeSelectionView, environmentSelection, multiplayerSettings;
    std::vector<engine::Ref<engine::Button>> StuntNowButton;  // clicked to reopen the mode path
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::Text> modeTxt;
    engine::Ref<engine::GameObject> firstPlay10Levels;
    engine::Ref<engine::GameObject> modeSelectionAnimation;
    // Shown instead of a video offer when environments cannot be downloaded on this device.
    engine::Ref<engine::GameObject> notEnoughMemory;

    bool isUnlockWithVideo = false;
    int SelectedEnvNum = 1;

    void Awake() override;

    void CheckIfEnvironmentUnlocked();
    void CheckDifferentModeEnabling(int environmentNumber);
    void ModeSelectedWithEnvironment(int currentEnv);
    void OnlineBetSystem();
    void UnlockEnv(int isLava);
    void RewardedVideoUnlock();
    void OffRewardedPanel();
    void ReardedCallBackForMode();
    void CallsOnVideoRewardForModeAndEnvUnlock();

  private:
    void callAfterSomeTime();
    void UnlockedModeAndEnvRewardedWithVideo();
    void ClickStuntNowButtons();
    void ShowPopUp(int picture, const char* title, int videoNumber);
    void HidePopUp();
    void Push(UIViews* view);
    void PlayClick();
    void SetBackground(const std::shared_ptr<engine::Sprite>& picture);
};

}  // namespace game
