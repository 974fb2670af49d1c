#include "game/props/fire_ball_movement.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"

namespace game {

void FireBallMovement::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject()->CompareTag("ai")) return;
    if (engine::Rigidbody* body = rigid.get()) {
        // In this order: a body still kinematic when pushed keeps none of the impulse, so the
        // ball drops rather than flies.
        body->SetUseGravity(true);
        body->AddForce({x, y, z}, engine::ForceMode::Impulse);
        body->SetIsKinematic(false);
    }
    if (engine::BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (engine::ParticleSystem* flames = parSys.get()) {
        flames->gameObject()->SetActive(true);
        flames->Play();
    }
}

}  // namespace game
