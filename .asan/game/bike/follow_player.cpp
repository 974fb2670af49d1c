/*
 * Records the object's world position once, when it starts.
 */
#include "game/bike/follow_player.h"

#include "engine/core/transform.h"

namespace game {

void followPlayer::Start() {
    startPosition = transform()->position();
}

}  // namespace game
