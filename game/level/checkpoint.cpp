/*
 * Gives the one static respawn reference its storage, initially empty.
 */
#include "game/level/checkpoint.h"

namespace game {
engine::Ref<engine::Transform> Checkpoint::lastPoint;
}
