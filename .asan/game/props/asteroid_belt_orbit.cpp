/*
 * Start records the distance to the pivot and a reference forward direction; Update then advances
 * the angle and places the object at that distance along the rotated right axis.
 */
#include "game/props/asteroid_belt_orbit.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace game {

void AsteroidBeltOrbit::Start() {
    engine::Transform* dir = direction1.get();
    engine::Transform* pivot = pivotObject.get();
    if (dir) startingForward = dir->forward();
    if (pivot) distance = engine::Vector3::Distance(transform()->position(), pivot->position());
    totalRotation = offset;
}

void AsteroidBeltOrbit::Update() {
    engine::Transform* dir = direction1.get();
    engine::Transform* pivot = pivotObject.get();
    if (!dir || !pivot) return;
    totalRotation += speed * engine::Time::deltaTime();
    // Rocks of one belt share this transform, so each resets it before applying its own full
    // angle; otherwise the rotations would add up.
    dir->SetRotation(engine::Quaternion::LookRotation(startingForward));
    dir->Rotate({0, 0, totalRotation});
    transform()->SetPosition(pivot->position() + dir->right() * distance);
}

}  // namespace game
