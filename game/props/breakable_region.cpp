/*
 * Breaks a region loose when an object tagged Player touches it. The isWood flag picks the path: a
 * trigger entry frees the body in both cases, while the collider switch and its timed reversal
 * belong to the plain kind and the collision kick to the wooden one.
 */
#include "game/props/breakable_region.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/props/prop_rules.h"

namespace game {

using engine::Vector3;

void BreakableRegion::Start() {
    rigid = GetComponent<engine::Rigidbody>();
    if (!isWood) boxCollider = GetComponent<engine::BoxCollider>();
}

void BreakableRegion::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    engine::Rigidbody* body = rigid.get();
    if (isWood) {
        if (body) body->SetIsKinematic(false);
        return;
    }
    if (body) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    if (engine::BoxCollider* box = boxCollider.get()) box->SetIsTrigger(false);
    // Scheduled before the body check, so an object without a rigidbody still gets its trigger
    // back. The delay is 0.05 s on level 2 and 0.7 s elsewhere.
    Invoke(&BreakableRegion::OffBoxCollider, SolidSeconds(props::SelectedLevel()));
    if (!body) return;
    // Forces applied once, scaled by the frame like a continuous push.
    const float dt = engine::Time::deltaTime();
    body->AddForce(Vector3::up() * 12500.0f * dt);
    body->AddForce(Vector3::back() * 70050.0f * dt);
    body->AddForce(Vector3::right() * 13500.0f * dt);
    body->AddForce(Vector3::down() * 50000.0f * dt);
}

void BreakableRegion::OnCollisionEnter(const engine::Collision& collision) {
    if (!isWood || !collision.gameObject() || !collision.gameObject()->CompareTag("Player")) return;
    engine::Rigidbody* body = rigid.get();
    if (!body) return;
    // A kinematic body does not respond to forces, so it has to be released before the kick.
    body->SetIsKinematic(false);
    body->AddForce(Vector3::up() * kSolidHitKick, engine::ForceMode::VelocityChange);
}

void BreakableRegion::OffBoxCollider() {
    if (engine::BoxCollider* box = boxCollider.get()) box->SetIsTrigger(true);
}

}  // namespace game
