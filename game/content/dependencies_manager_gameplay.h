#pragma once
// The gameplay scene's download screen for the next environment, as the complete screen opens
// it: the target (lava or snow), whether a download is being shown, and its no-network notice.
// For now the environments ship with the game, so the screen only opens when the content
// service reports one missing; the progress display comes with that service.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class DependenciesManagerGameplay : public engine::Behaviour {
  public:
    static inline engine::Ref<DependenciesManagerGameplay> ins;

    engine::Ref<engine::GameObject> noInternetConnection;
    bool showForLava = false;  // the target: lava when true, else snow
    bool showDownloadedRatio = false;

    void Awake() override { ins = this; }
};

}  // namespace game
