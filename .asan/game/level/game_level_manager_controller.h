#pragma once
// The level controller of a gameplay scene: reads the player's selection, brings in the
// environment's scenery and the chosen level, activates that level, spawns the chosen bike at
// its start, and owns the crash sequence (death camera, two automatic respawns, the revive offer
// on the third). A bike that falls well below the level's lowest ground counts as a crash.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/bike/bikes_data_container.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LevelManager;
class SmoothFollow;
struct PrefrencesManager;

// Environments and their level counts, which the selection is clamped to.
inline constexpr int kEnvironmentCount = 4;
inline constexpr int kNightLevel = 8;  // desert level 9: no scenery, the bike's light on
int LevelCountOf(int environment);
const char* EnvironmentName(int environment);  // "desert", "lava", "snow", "city"
inline constexpr int GameplaySceneOf(int environment) {
    return 4 + environment;
}

class GameLevelManagerController : public engine::Behaviour {
  public:
    static engine::Ref<GameLevelManagerController> ins;

    PrefrencesManager* prefManager = nullptr;
    std::function<engine::GameObject*()> canvas_Intantiate;  // optional
    BikesDataContainer bikeContainer;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::GameObject> _levels;
    engine::Ref<LevelManager> _level_manager;
    engine::Color groundColor = engine::Color::FromBytes(150, 120, 90);
    engine::Ref<engine::GameObject> stopRain;
    std::vector<engine::Ref<engine::GameObject>> level11Objects;
    engine::Vector3 _collectables_starting_position;
    engine::Ref<SmoothFollow> _smooth_follow;
    std::vector<int> NoStartAnimIn{4, 6, 16};
    // How far below the level's lowest ground a falling bike counts as crashed, metres.
    float fallCrashDepth = 20;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InstantiateBike();
    void AfterCountDown();
    void Failed();
    void crashDelay();
    void OnRevivePanel();
    engine::Routine death_camera();
    void CameraEnalbelDisable(bool isCameraEnable);
    void loadCustomLevel(int index);
    void Skip();

    // The active level object and its start point (child 0); null when missing.
    engine::GameObject* ActiveLevel() const;
    engine::Transform* StartPoint() const;

    // The clamp applied when the scene becomes active.
    static void ClampSelection(PrefrencesManager& p);

  private:
    bool fallCounted_ = false;
};

// The bundled level file of `environment` and 0-based `level` (may not exist).
std::string LevelFilePath(int environment, int level);
// Builds that level under `levels` (inactive). When the file is missing or refused, says so in
// the log and builds the environment's first level instead; null when that fails too.
engine::GameObject* BuildBundledLevel(int environment, int level, engine::Transform* levels);

}  // namespace game
