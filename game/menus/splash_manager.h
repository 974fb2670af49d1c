#pragma once
// The splash: the logo stays 9 s on the first launch (time for the app-open advertisement)
// and 3.5 s on every later one, then gives way to the loading element, which opens the next
// scene. The advertising manager may end the wait early through showLoadingHideSplash.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

struct PrefrencesManager;

class SplashManager : public engine::Behaviour {
  public:
    static constexpr float kFirstLaunchWait = 9.0f;
    static constexpr float kLaterLaunchWait = 3.5f;
    static constexpr float kAppOpenAdDelay = 2.1f;

    static engine::Ref<SplashManager> ins;

    SplashManager();
    PrefrencesManager* prefManager;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> splashLogo;

    void Awake() override;
    void Start() override;
    void showLoadingHideSplash();

  private:
    void LoadAppOpenAd();
};

}  // namespace game
