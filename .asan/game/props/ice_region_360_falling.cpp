/*
 * Drops the parent object when a Player collider enters this child's trigger, and deactivates the
 * parent after a delay. Start takes the body from the parent; OnTriggerEnter and OffCollider both
 * end in DesssCollider, after 1 s and 2.5 s.
 */
#include "game/props/ice_region_360_falling.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void IceRegion360Falling::Start() {
    engine::Transform* up = transform()->parent();
    // Without a parent there is nothing to look up, and both references stay as they are.
    if (!up) return;
    rigid = up->gameObject()->GetComponent<engine::Rigidbody>();
    mesColl = up->gameObject()->GetComponent<engine::MeshCollider>();
}

void IceRegion360Falling::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (engine::Rigidbody* body = rigid.get()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    gameObject()->SetLayer(kSpentLayer);
    Invoke(&IceRegion360Falling::DesssCollider, 1.0f);
}

void IceRegion360Falling::DesssCollider() {
    // Deactivating the parent takes this child out of play with it; neither is destroyed.
    if (engine::Transform* up = transform()->parent()) up->gameObject()->SetActive(false);
}

void IceRegion360Falling::OffCollider() {
    gameObject()->SetLayer(kSpentLayer);
    Invoke(&IceRegion360Falling::DesssCollider, 2.5f);
}

}  // namespace game
