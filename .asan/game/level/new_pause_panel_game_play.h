#pragma once
// The pause screen: the level's contracts with their state, and resume, restart and home. It
// halts the game while it is open: the time scale stays at 0 (physics, routines, delayed calls,
// the clock and the level's animations stand still; the screen's own animation runs on
// unscaled time) and the sounds are paused by the display. Published in `ins` while open.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class NewPausePanelGamePlay : public engine::Behaviour {
  public:
    static engine::Ref<NewPausePanelGamePlay> ins;

    NewPausePanelGamePlay();

    PrefrencesManager* prefManager;
    std::array<engine::Ref<engine::Text>, 3> contractObjective, completedNotCompleted;
    std::array<engine::Ref<engine::GameObject>, 3> tickObjectives, crossObjectives;
    engine::Ref<engine::AudioSource> source;  // click
    engine::Ref<engine::GameObject> loadingRefference;
    engine::Ref<engine::GameObject> pausePanelRefference;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ResumeFunction();
    void RestartFunction();
    void HomeFunction();
    void EnableLoadingFunction();
    void EnableLoadingHomeFunction();

    // Builds the screen in the current scene and returns its object (the display's
    // `pausePanel` template).
    static engine::GameObject* Build();

  private:
    void ShowLoading();
    bool leaving_ = false;  // restart or home: the game runs again behind the loading overlay
};

}  // namespace game
