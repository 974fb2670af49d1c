/*
 * Checked access to the contacts, plus shortcuts to the other collider's object and transform that
 * give null without a collider.
 */
#include "engine/physics/collision.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    // The limit is contactCount because the array can have unfilled slots.
    if (index < 0 || index >= contactCount)
        throw std::out_of_range("Collision contact out of bounds: " + std::to_string(index));
    return points[static_cast<std::size_t>(index)];
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
