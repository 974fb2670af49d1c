/*
 * Awake makes sure there is a body, the starter's entry frees it and sets `ismovement`, and from
 * then on each physics step hands the plank's motion to the bike. Nothing here clears the flag, so
 * the carrying does not end by itself.
 */
#include "game/props/movement_phatta.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/bike_controller.h"

namespace game {

namespace {
// The index follows the order in which GetComponents lists the colliders; one past the end is
// ignored.
void DisableCollider(engine::GameObject& o, std::size_t index) {
    std::vector<engine::Collider*> colliders;
    o.GetComponents(colliders);
    if (index < colliders.size()) colliders[index]->SetEnabled(false);
}
}  // namespace

void MovementPhatta::Awake() {
    if (!rigid) rigid = gameObject()->AddComponent<engine::Rigidbody>();
}

void MovementPhatta::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("AnimPlay")) return;
    DisableCollider(*gameObject(), 1);
    invokeFunction();
    if (engine::Rigidbody* body = rigid.get()) body->SetIsKinematic(false);
    BikeController* bike = BikeController::instance.get();
    if (engine::Rigidbody* bikeBody = bike ? bike->rgdbdy.get() : nullptr)
        bikeBody->AddForce(kLaunch, engine::ForceMode::VelocityChange);
    DisableCollider(*gameObject(), 0);
}

void MovementPhatta::FixedUpdate() {
    if (!ismovement) return;
    BikeController* bike = BikeController::instance.get();
    engine::Rigidbody* plank = rigid.get();
    engine::Rigidbody* bikeBody = bike ? bike->rgdbdy.get() : nullptr;
    // In the air the bike keeps its own velocity; without this test the next step would overwrite
    // the launch.
    if (!plank || !bikeBody || bike->In_Air) return;
    // The velocity is taken at the bike's position, so a turning plank passes on its spin as well
    // as its travel.
    bikeBody->SetVelocity(plank->GetPointVelocity(bikeBody->position()));
}

void MovementPhatta::invokeFunction() {
    ismovement = true;
}

}  // namespace game
