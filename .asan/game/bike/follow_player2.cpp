/*
 * Stores the object's starting world position once, at Start.
 */
#include "game/bike/follow_player2.h"

#include "engine/core/transform.h"

namespace game {

void followPlayer2::Start() {
    startPosition = transform()->position();
}

}  // namespace game
