#pragma once
// Holds the body at its pose relative to the connected body (or the world).
#include "engine/physics/joint.h"

namespace engine {

class FixedJoint final : public Joint {};

}  // namespace engine
