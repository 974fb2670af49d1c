#pragma once
// A catalogue entry of an effect as designers browse them; no behaviour reads it.
#include <string>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

struct ParticleExamples {
    std::string title;
    std::string description;
    bool isWeaponEffect = false;
    engine::Ref<engine::GameObject> particleSystemGO;
    engine::Vector3 particlePosition;
    engine::Quaternion particleRotation;
};

}  // namespace game
