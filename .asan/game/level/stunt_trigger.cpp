/*
 * Hands the volume's stunt settings to the shared bike controller; before the run starts, or
 * without a bike, entering has no effect.
 */
#include "game/level/stunt_trigger.h"

#include "game/bike/bike_controller.h"
#include "game/level/game_manager.h"

namespace game {

void StuntTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    GameManager* run = GameManager::instance.get();
    if (!run || !run->isStart) return;
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        bike->Trigger_Stunt(id, duration, boost, maxVelocity);
}

}  // namespace game
