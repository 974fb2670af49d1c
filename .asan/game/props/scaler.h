#pragma once
// A marker levels carry on scaled scenery; it does nothing in the game.
#include "engine/core/behaviour.h"

namespace game {

class Scaler : public engine::Behaviour {};

}  // namespace game
