/*
 * Opens two doors together, whoever enters; either reference may be unset without stopping the
 * other door.
 */
#include "game/props/hori_door_manager.h"

#include "game/props/door_hori.h"

namespace game {

void HoriDoorManager::OnTriggerEnter(engine::Collider&) {
    if (DoorHori* d = door1.get()) d->Open();
    if (DoorHori* d = door2.get()) d->Open();
}

}  // namespace game
