/*
 * Passes each trigger entry, whatever the object's tag, on to the door.
 */
#include "game/props/vert_door_manager.h"

#include "game/props/door_vert.h"

namespace game {

void VertDoorManager::OnTriggerEnter(engine::Collider&) {
    if (DoorVert* d = door1.get()) d->Open();
}

}  // namespace game
