#pragma once
// The splash's hand-over: 1.5 s after the loading element appears, the introduction opens on
// the first launch and the main menu on every later one.
#include "engine/core/behaviour.h"

namespace game {

struct PrefrencesManager;

class EnableNewSceneAppOpen : public engine::Behaviour {
  public:
    static constexpr float kDelay = 1.5f;
    static constexpr int kIntroScene = 2;
    static constexpr int kMenuScene = 1;

    EnableNewSceneAppOpen();
    PrefrencesManager* prefManager;

    // The scene to open for a session count: the introduction on the first launch, else the
    // menu (also while the introduction is not part of the game).
    static int NextScene(int sessionCount, bool introAvailable);

    void OnEnable() override;

  private:
    void LoadNext();
};

}  // namespace game
