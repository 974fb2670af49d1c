/*
 * Sets the material's horizontal offset to game time multiplied by scrollSpeed: 10 seconds at 0.5
 * give 5.
 */
#include "game/props/arrow_move.h"

#include "engine/core/time.h"
#include "engine/render/material.h"

namespace game {

void ArrowMove::FixedUpdate() {
    TileOffset.x = engine::Time::time() * scrollSpeed;
    if (arrowMat) arrowMat->mainTextureOffset = {TileOffset.x, TileOffset.y};
}

}  // namespace game
