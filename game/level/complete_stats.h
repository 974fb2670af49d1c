#pragma once
// The level-complete screen: the level's stars, the cash breakdown (episode bonus, flips, air
// time, a fixed bonus line) and its total, paid into the record; double cash through a
// rewarded video; and the next destination: the next level, the first level of the next
// environment (downloaded first when needed), the next mode, or the menu. Also restart, home,
// the rate-us prompt after levels 7, 12 and 18, and the bet race's free rematch. Published in
// `insCompleteStats`.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class DependenciesManagerGameplay;

class CompleteStats : public engine::Behaviour {
  public:
    static engine::Ref<CompleteStats> insCompleteStats;
    static inline bool isCashDoublerClicked = false;

    // Whether an environment's content is on this device (1 lava, 2 snow) and whether the
    // device may download content now: the content container's flags (tests may stand in).
    static bool (*environmentPresent)(int environment);
    static bool (*canDownloadData)();

    CompleteStats();

    engine::Ref<engine::Text> _current_episode_text, _current_flips_text, _current_INAIR_text,
        _current_crash_text, _current_total_text, Episode_No_Text;
    float _current_episode = 0;
    float _current_flips = 0;
    float _current_crash = 0;  // editor-set fixed bonus line
    float _current_total = 0;
    std::array<engine::Ref<engine::GameObject>, 3> totalCompleteStarsEnd;
    int totalStars = 0;
    PrefrencesManager* prefManager;
    engine::Ref<engine::Animator> whatYouDidAnim;
    engine::Ref<engine::GameObject> starsPanel, multiplayerPanel;
    std::string episodeNumber;
    bool isSeecondPanelActive = false, isRateUsActive = false;
    engine::Ref<engine::Button> doubleButton;
    engine::Ref<engine::GameObject> rewardClaimedText;
    engine::Ref<engine::GameObject> dependeciesManager;
    engine::Ref<DependenciesManagerGameplay> dependency;
    engine::Ref<engine::GameObject> noVideoAvailable;
    engine::Ref<engine::AudioSource> source;
    int levelLoadingNum = -1;
    bool isFreeRematch = false;
    bool isHome = false;

    void Awake() override;
    void OnEnable() override;

    void NextLevelClickedFunction();
    void RestartFunction();
    void HomeFunction();
    void DoubleCashRewardedCallingFunc();
    void FreeRematch();
    void SkipAnimationComplete();
    void LoadNextLevelCheckMultiplayer();
    void CompleteNextLevelLoad();
    void DoubleRewardGiven();

    // Invoked by name.
    void EnableSecondPanelForComplete();
    void LoadingNextLevelScene();
    void NextModeAfterContentNotInstalled();
    void EnableLoadingFunction();
    void EnableLoadingHomeFunction();

    // The run's cash: flips × 100, the episode draw (2..10) × 100, whole air-time units × 30,
    // plus the fixed line.
    struct Breakdown {
        float episode, flips, air, total;
    };
    static Breakdown Compute(int frontFlips, int backFlips, float totalAirTime, int episodeDraw,
                             float crashLine);

    // Builds the screen in the current scene and returns its object (the level run's
    // `completePanel` template).
    static engine::GameObject* Build();

  private:
    void ShowLoading();
    void ScheduleScene(int buildIndex);
    void DownloadStep(bool lava);
    void EndOfMode();
    // The first desert level of the next mode (easy, multiplayer), or the menu's modes after the
    // challenge; false for a mode without a next one.
    bool GoOnToTheNextMode();
    void LeaveForTheMenuWithModes();
    bool shown_ = false;  // the breakdown is paid once
};

}  // namespace game
