#pragma once
// The menu's loader of the chosen level: the desert at once, the lava, snow and city once their
// content is on the device. When it is missing the download panel shows the background chain's
// progress (started again for it) with a bar and a percentage and opens the level as soon as
// the content has arrived; no network, too little memory and the city's levels to come have
// their notices. A failed download says so, and its retry chooses the level again.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class DownloadDependenciesManagerMenu : public engine::Behaviour {
  public:
    static constexpr float kLoadDelay = 1.1f;
    static constexpr float kComingSoonSeconds = 2.0f;

    static inline engine::Ref<DownloadDependenciesManagerMenu> ins;

    engine::Ref<engine::Text> loadingText;
    // Names the place being fetched.
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Slider> loadingSliderBar;
    engine::Ref<engine::GameObject> downloadDependenciesPanel, notEnoughMemory,
        noInternetConnection, moreLevelComingSoon;
    // Shown when the download failed; its retry button calls LoadLevel.
    engine::Ref<engine::GameObject> downloadFailed;
    int loadedScene = -1;
    bool showDownloadedRatio = false;
    bool noInternet = false;
    bool showForLava = false, showForSnow = false, showForCity = false;
    float progress = 0;

    void Awake() override;
    void Update() override;

    void LoadLevel();
    void CancelDownloading();
    void NoMoreLevelComingSoon();
    void NoInternet();
    void LoadSceneAfterLoading();
    void LoadSceneAfterLoadingLava();
    void LoadSceneAfterLoadingSnow();
    void LoadSceneAfterLoadingCity();
    void LoadSceeneRandom();

    // The environment shown: the first of lava, snow, city (up to the target) not yet present;
    // 0 when the target is present or none is set.
    int ShownStage() const;

  private:
    void LoadLevelSteps();
    void PushLoadingView();
    void ShowPanel(bool on);
    void Target(int environment);
    void ContentArrived();
    void HideComingSoon();
    int TargetEnvironment() const;
};

}  // namespace game
