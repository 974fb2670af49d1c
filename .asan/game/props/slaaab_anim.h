#pragma once
// A marker on animated slabs; the slab's own animation does the work.
#include "engine/core/behaviour.h"

namespace game {

class slaaabAnim : public engine::Behaviour {};

}  // namespace game
