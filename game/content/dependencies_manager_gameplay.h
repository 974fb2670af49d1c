#pragma once
// The gameplay scene's download screen. The complete screen opens it when the next level lies
// in an environment still downloading (target lava or snow): it shows the background chain's
// progress and hands back to the complete screen once, when the content is present. A failed
// download shows a notice whose retry starts the chain again.
//
// A gameplay scene entered without its environment's content (a level chosen at launch, the
// failed screen's skip) opens the same screen in fetch mode: it asks the service for the
// environment's packs itself and opens the level once they are in.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/platform/content_service.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

// "37.5 %" for 0.375: the fraction rounded to 4 decimals, times 100, in the general number
// format, and " %".
std::string DownloadPercentText(float fraction);

class DependenciesManagerGameplay : public engine::Behaviour {
  public:
    static inline engine::Ref<DependenciesManagerGameplay> ins;

    engine::Ref<engine::Text> loadingText;
    // Names the place being fetched.
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Slider> loadingSliderBar;
    engine::Ref<engine::GameObject> downloadDependenciesPanel;
    engine::Ref<engine::GameObject> notEnoughMemory;
    engine::Ref<engine::GameObject> noInternetConnection;
    // Shown when the download failed; its retry button calls Retry.
    engine::Ref<engine::GameObject> downloadFailed;
    bool showForLava = false;  // the target: lava when true, else snow
    bool showDownloadedRatio = false;
    float progress = 0;

    void Awake() override;
    void Update() override;

    // The failure notice's retry: the chain (or this screen's own fetch) starts again.
    void Retry();
    // Fetch mode: asks for the scenery and `level` of `environment`, then reloads the scene.
    void FetchForThisScene(int environment, int level);

  private:
    void Show(float fraction);
    void ShowFailure(bool failed);
    void NamePlace(int environment);
    void FetchUpdate();
    void OpenTheLevel();

    bool handedOver_ = false;
    int named_ = 0;  // the place the panel names
    int fetchEnvironment_ = 0, fetchLevel_ = 0;
    std::vector<std::shared_ptr<engine::ContentRequest>> fetch_;
};

}  // namespace game
