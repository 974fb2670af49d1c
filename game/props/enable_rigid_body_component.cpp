#include "game/props/enable_rigid_body_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void EnableRigidBodyComponent::Awake() {
    // An object that has a body already keeps it as it is.
    if (GetComponent<engine::Rigidbody>()) return;
    engine::Rigidbody* body = gameObject()->AddComponent<engine::Rigidbody>();
    body->SetEnabled(false);
    body_ = body;
}

void EnableRigidBodyComponent::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // An object takes one body; a second arrival finds it already falling.
    if (engine::Rigidbody* body = body_.get()) {
        body->SetEnabled(true);
        body_.reset();
    } else if (!GetComponent<engine::Rigidbody>()) {
        gameObject()->AddComponent<engine::Rigidbody>();
    }
}

}  // namespace game
