#pragma once
// The in-level display: the start contracts and the countdown (with tap to skip), the flip and
// air-time pop-ups, contract ticks during the run, the clock, crash count, progress bar and
// collectable slots, the control widgets the bike's controls wire to (hold controls
// `accelerate`, `brake`, `left` (lean back), `right` (lean forward); `N2O` with its gauge slot;
// two `jump` buttons), and the pause button. Published in `instanceGamePlay`.
#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/level/object_stock.h"
#include "game/level/object_template.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class EventTrigger;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct PrefrencesManager;
struct Star;

class NewGamePlayPanel : public engine::Behaviour {
  public:
    static engine::Ref<NewGamePlayPanel> instanceGamePlay;
    // The pause screen is open.
    static inline bool isPause = false;

    NewGamePlayPanel();

    PrefrencesManager* prefManager;

    // Editor-set references.
    engine::Ref<engine::GameObject> _HUD;  // controls and readouts shown while riding
    engine::Ref<engine::GameObject> _count_down_panel;
    engine::Ref<engine::Animator> _front_flip_UI, _back_flip_UI;  // trigger "_play"
    engine::Ref<engine::GameObject> _in_air_game_object;          // carries an animator
    engine::Ref<engine::Text> _in_air_bonus_text, _in_air_X_times;
    engine::Ref<engine::EventTrigger> accelerate, brake, left, right;
    std::vector<engine::Ref<engine::Button>> jump;
    engine::Ref<engine::Button> N2O;  // hidden in the snow
    engine::Ref<engine::GameObject> goText;
    engine::Ref<engine::Slider> _collectable_slider;
    // Collectable slots; their animators take "reset" and "play".
    std::vector<engine::Ref<engine::Transform>> _canvas_points;
    ObjectTemplate _collectable_image_template;
    // Icons made while the level loads, one for each collectable in it.
    ObjectStock collectableIcons;
    engine::Ref<engine::AudioSource> gamePlayAudio;
    engine::Ref<engine::GameObject> startingContract;
    engine::Ref<engine::Text> episodeNumberText, environmentNameTxt;
    engine::Ref<engine::Text> _deaths_count_text;
    engine::Ref<engine::Text> _play_time_text;
    ObjectTemplate pausePanel;
    std::array<engine::Ref<engine::Text>, 3> contractsssObjective, contractsssObjectiveRunTime;
    std::array<engine::Ref<engine::GameObject>, 3> tickObjectives, tickObjectivesRunTime,
        crossObjectives;
    engine::Ref<engine::GameObject> pauseButton, leaveGameButton;
    engine::Ref<engine::AudioSource> taskCompletionSound;
    engine::Ref<engine::GameObject> tapToSkip;
    int pauseNumber = 0, skipCounter = 0;  // put into analytics event names
    float secoonds = 1.25f;                // before the countdown shows
    float secoonds1 = 4.4f;                // the countdown itself
    // Off for scenes that are not levels (the test track): no start sequence, the run and the
    // controls start with the scene.
    bool playStartSequence = true;

    // Run counters.
    float _in_air_time = 0;  // seconds in the air in this run
    float _in_air_bonus = 0;
    int _collectables_index = 0;
    std::string minutes = "00", seconds = "00.00";
    int _front_flip = 0;
    int _back_flips = 0;
    float _play_time = 0;
    // Grows by twice the frame time for each frame in the air.
    float totalAirTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Losing focus (another window, the phone's home button) pauses the run.
    void OnApplicationFocus(bool focused) override;

    // Reported by the bikes (the player's and the opponents').
    void Front_flip_popup();
    void Back_flip_popup();
    // Contract `number` changed: show its run-time line, ticked when its star is earned.
    void CheckWhichContractsCompleted(int number);
    void TaptoSkipButton();
    void PauseFunctionCalled();
    // The bet race's leave button.
    void HomeFunction();

    // Invoked by name.
    void _paused();
    void EnableLoadingHomeFunction();
    void ResetAnimationSpeed();
    void RemoveAnimationOfGo();
    void SendAnalyticsEventsOnStart();
    void FirstActiveStep();

    // The in-air pop-up's figures for `airSeconds` in the air: the bonus and the multiplier
    // (whole seconds + 1).
    static int AirMultiplier(float airSeconds);
    static std::string AirBonusText(float airSeconds);
    static std::string AirMultiplierText(float airSeconds);
    static const char* EnvironmentName(int environment);

    // Builds the display's template in the current scene and returns it; without the start
    // sequence the run and the controls start with the scene.
    static NewGamePlayPanel* Build(bool playStartSequence = true);

  private:
    engine::Routine CountDown();
    const Star* LevelStars() const;
    // Escape and the gamepad's start button open and close the pause screen.
    void ToggleFromKeys();
    bool CanPause() const;

    std::vector<engine::RoutineHandle> countdowns_;
    int shownBonus_ = -1, shownMultiplier_ = -1;  // what the in-air texts show
};

}  // namespace game
