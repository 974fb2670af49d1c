/*
 * Steps a vector towards a target by the target's mode and damping, leaving this object's own
 * settings unused.
 */
#include "game/bike/vector3_variable.h"

namespace game {

using engine::Vector3;

void Vector3Variable::GoToValue(const Vector3Variable& to, float step) {
    switch (to.damptype) {
        case DampType::Instant:
            value = to.value;
            break;
        case DampType::lerp:
            value = Vector3::Lerp(value, to.value, to.damping * step);
            break;
        case DampType::MoveTowards:
            // Here damping is a speed: 2 with a step of 0.02 allows 0.04 units along the straight
            // line to the target.
            value = Vector3::MoveTowards(value, to.value, to.damping * step);
            break;
    }
}

}  // namespace game
