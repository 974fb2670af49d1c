#include "game/level/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "game/bike/bike_controller.h"
#include "game/level/checkpoint.h"
#include "game/level/game_level_manager_controller.h"

namespace game {
engine::Ref<GameManager> GameManager::instance;

void GameManager::Start() {
    if (GameLevelManagerController* c = GameLevelManagerController::ins.get()) c->InstantiateBike();
}

void GameManager::_bike_spawn() {
    StartCoroutine(Reset());
}

engine::Routine GameManager::Reset() {
    co_await engine::WaitForSeconds{0.05f};
    GameLevelManagerController* c = GameLevelManagerController::ins.get();
    engine::Transform* point = Checkpoint::lastPoint.get();
    engine::Transform* start = c ? c->StartPoint() : nullptr;
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!point || !start || !bike) co_return;
    const engine::Vector3 p = point->position();
    bike->Enable({start->position().x, p.y, p.z}, engine::Quaternion::Euler(0, 180, 0), false);
}

}  // namespace game
