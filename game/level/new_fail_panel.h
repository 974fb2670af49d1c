#pragma once
// The failed screen: the level's contracts with their state, and home, restart, a video revive
// and a video skip of the level (which moves the selection on as if it had been finished).
// Published in `instanceFailPanel`.
//
// The two videos end here: a watched revive video closes the screen and revives the rider
// through the revive offer still open beneath it; a watched skip video runs the skip.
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

class NewFailPanel : public engine::Behaviour {
  public:
    static engine::Ref<NewFailPanel> instanceFailPanel;
    static inline bool isRevive = false;  // a revive video was requested from this screen

    NewFailPanel();

    PrefrencesManager* prefManager;
    std::array<engine::Ref<engine::Text>, 3> contractObjective, completedNotCompleted;
    std::array<engine::Ref<engine::GameObject>, 3> tickObjectives, crossObjectives;
    engine::Ref<engine::GameObject> noVideoAvailable;
    bool isSkilLevel = false;  // a skip video was requested
    engine::Ref<engine::AudioSource> source;

    void Awake() override;
    void Start() override;

    void RevivePlayerForVideo();
    void DestroyNewFailPanel();
    void HomeFunction();
    void RestartFunction();
    void SkipLevelCallForVideo();
    void SkipFunction();

    // Invoked by name.
    void ReviveFunction();
    void DetroyOrDisablePanel();
    void HideNoVideoNotice();

    // Builds the screen in the current scene and returns its object (the level run's
    // `failPanel` template).
    static engine::GameObject* Build();

  private:
    void ShowLoading();
};

}  // namespace game
