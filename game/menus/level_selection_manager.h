#pragma once
// The level selection: one button per level of the chosen environment in one of three looks
// (locked; open, with the stars earned; next to play), the desert's two pages of ten, and
// the touch of a level: stored, saved, and the level loaded behind the loading view (or, in
// the multiplayer mode, the opponent search opened).
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
class UiImage;
struct Sprite;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class UIViews;

class LevelSelectionManager : public engine::Behaviour {
  public:
    static constexpr int kDesertScene = 4;  // + lastSelecteEnvironment for the others
    static constexpr float kLoadingDelay = 1.2f;

    static engine::Ref<LevelSelectionManager> ins;

    LevelSelectionManager();
    PrefrencesManager* prefManager;

    // Per level index: the three looks of its button. The first child of an open button holds
    // its star icons as children 0, 1, 2.
    std::vector<engine::Ref<engine::GameObject>> unlockedButtons, lockedButtons, aboutToPlayButtons;
    engine::Ref<engine::UiImage> bikeImageOnMultiPlayerPanel;
    std::vector<std::shared_ptr<engine::Sprite>> bikeImages;
    engine::Ref<UIViews> loadingView;
    engine::Ref<engine::GameObject> multiplayerOnceTimerPanel, multiplayerSearchingPanel,
        onlineBetSystemPanel;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::GameObject> rightButton, leftButton;
    engine::Ref<engine::GameObject> lockedLevelFirst, unLockedLevelFirst, playedLevelFirst;
    engine::Ref<engine::GameObject> lockedLevelRemaining, unLockedLevelRemaining,
        playedLevelRemaining;
    // The notice for the city's second multiplayer level.
    engine::Ref<engine::GameObject> moreLevelComingSoon;
    int tempUnlockedLevelNumber = 0;
    int totalLevelsUnlocked = 0;

    void Awake() override;
    void Start() override;

    void CheckingForLockingUnlocking();
    void IsRightLevelButtonClicked(bool isRight);
    void SelectionLevelNumber(int levelNumber);
    void LoadSceneAfterLoading();
    void LoadLevel();
    void SelectLevelsLoading();

    void SearchPanelEnabling();
    void EnableSearcingPanel();
    void EnableSearchingPanelAfterPlayerData();
    void EnableBetSystemPanel();

  private:
    void Refresh();
    void ShowBikePicture();
    void PlayClick();
    void LoadOtherEnvironment();
};

}  // namespace game
