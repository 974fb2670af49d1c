/*
 * Destroys the object of each collider that enters the trigger, with no test of its tag.
 */
#include "game/props/destroy_asteroids.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void DestroyAsteroids::OnTriggerEnter(engine::Collider& other) {
    engine::Destroy(other.gameObject());
}

}  // namespace game
