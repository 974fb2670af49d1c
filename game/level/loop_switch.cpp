#include "game/level/loop_switch.h"

#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"

namespace game {

void LoopSwitch::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("ai")) return;
    if (engine::MeshCollider* c = enable.get()) c->SetEnabled(true);
    if (engine::MeshCollider* c = disable.get()) c->SetEnabled(false);
}

}  // namespace game
