#pragma once
// A 3-vector camera tuning value, damped like FloatVariable.
#include <string>

#include "engine/math/vector3.h"
#include "game/bike/damp_type.h"

namespace game {

struct Vector3Variable {
    std::string name;  // label only
    engine::Vector3 value;
    float damping = 1;
    DampType damptype = DampType::Instant;

    Vector3Variable() = default;
    Vector3Variable(engine::Vector3 v, float d, std::string label)
        : name(std::move(label)), value(v), damping(d) {}

    void GoToValue(const Vector3Variable& to, float step);
};

}  // namespace game
