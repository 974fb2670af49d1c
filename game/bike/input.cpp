#include "game/bike/input.h"

namespace game {

void _Input::Reset() {
    forward_ = false;
    brake_ = false;
    backlean_ = false;
    frontlean_ = false;
}

void _Input::ForceStop() {
    forward_ = false;
    brake_ = true;
    backlean_ = false;
    frontlean_ = false;
}

}  // namespace game
