#pragma once
// Puts a prop that the rider pushed about back where the designer placed it: at first and on
// every respawn (the level run calls ResetPosition for the "DontDie" objects the rider touched).
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace game {

class ResetPivotPositions : public engine::Behaviour {
  public:
    static inline engine::Ref<ResetPivotPositions> ins;

    engine::Vector3 gameObjectRotattion;  // world Euler angles
    engine::Vector3 gameObjectPosition;   // local position

    void Awake() override { ins = this; }
    void Start() override { ResetPosition(); }
    void ResetPosition();
};

}  // namespace game
