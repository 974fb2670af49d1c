#pragma once
// A camera tuning value that moves towards another one with the other's damping mode.
#include <string>

#include "game/bike/damp_type.h"

namespace game {

struct FloatVariable {
    std::string name;  // label only
    float value = 0;
    float damping = 1;
    DampType damptype = DampType::Instant;

    FloatVariable() = default;
    FloatVariable(float v, float d, std::string label)
        : name(std::move(label)), value(v), damping(d) {}

    // Uses `to`'s mode and damping; `step` is the physics step length.
    void GoToValue(const FloatVariable& to, float step);
};

}  // namespace game
