#pragma once
// A prop that falls or swings when the level starts and is put back a while later, and again
// when the bike respawns: it holds the prop's designed local pose and switches its body's
// gravity or kinematic state around the reset.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Rigidbody;
}

namespace game {

class MovementPhatta;

class ResetAfterSomeTime : public engine::Behaviour {
  public:
    static inline engine::Ref<ResetAfterSomeTime> ins;

    engine::Vector3 objectPositions;  // local position
    engine::Vector3 objectRotation;   // local Euler angles
    bool isRigidBodyOn = false;       // the body falls under gravity a while after the start
    bool iskinamticsOn = false;       // the body is released from kinematic at the start
    bool isPhattaAttach = false;      // a moving plank rides on it: stopped on every reset
    engine::Ref<MovementPhatta> phattta;
    float rigidBodyOnTime = 0;  // seconds before gravity takes it
    engine::Ref<engine::Rigidbody> rigid;

    void Awake() override { ins = this; }
    void Start() override;

    void OnRigidBody();
    void IsKinamatics(bool iskinamatics);
    void ResetTransforms();
    void ResetTransformsResetart();

  private:
    void RestorePose();
    void StopPlank();
};

}  // namespace game
