#pragma once
// A marker from authoring animations; it does nothing in the game.
#include "engine/core/behaviour.h"

namespace game {

class CreateAnimationController : public engine::Behaviour {};

}  // namespace game
