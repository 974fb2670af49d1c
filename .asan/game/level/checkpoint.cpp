/*
 * Brings the bike back to the last checkpoint: after a short wait, Reset reads the shared
 * lastPoint and hands the pose to the bike controller.
 */
#include "game/level/checkpoint.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "game/bike/bike_controller.h"
#include "game/level/game_manager.h"

namespace game {

void Checkpoint::Start() {
    audioSource = GetComponent<engine::AudioSource>();
}

engine::Routine Checkpoint::Reset() {
    co_await engine::WaitForSeconds{0.05f};
    // Looked up after the wait, since either may have gone meanwhile; then the bike stays put.
    BikeController* bike = Singleton<BikeController>::instance.get();
    engine::Transform* point = lastPoint.get();
    if (bike && point) {
        engine::Vector3 at = point->position();
        if (engine::Transform* start = GameManager::LevelStartPoint()) at.x = start->position().x;
        bike->Enable(at, engine::Quaternion::Euler(0, 180, 0), false);
    }
    if (GameManager* run = GameManager::instance.get()) run->LastAnim.clear();
}

}  // namespace game
