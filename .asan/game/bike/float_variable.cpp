/*
 * Moves a value one step towards a target whose mode and damping decide the pace; this object's
 * own damping and damptype are ignored.
 */
#include "game/bike/float_variable.h"

#include "engine/math/mathf.h"

namespace game {

void FloatVariable::GoToValue(const FloatVariable& to, float step) {
    switch (to.damptype) {
        case DampType::Instant:
            value = to.value;
            break;
        case DampType::lerp:
            // From 0 to 10 with damping 2 and step 0.02, lerp covers 4% of the gap (0.4), while
            // MoveTowards covers 0.04 units.
            value = engine::Mathf::Lerp(value, to.value, to.damping * step);
            break;
        case DampType::MoveTowards:
            value = engine::Mathf::MoveTowards(value, to.value, to.damping * step);
            break;
    }
}

}  // namespace game
