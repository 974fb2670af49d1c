/*
 * Destroys its own object, either on a delay set at start or on request.
 */
#include "game/props/destroyer.h"

#include "engine/core/world.h"

namespace game {

void Destroyer::Start() {
    // With the flag off no delay is set, and the object stays until something else removes it.
    if (isDestructable) engine::Destroy(gameObject(), DestroyAfter);
}

void Destroyer::Destruct() {
    engine::Destroy(gameObject());
}

}  // namespace game
