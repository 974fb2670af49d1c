/*
 * Returns a prop to its designed pose on a timer and arms it again for the next attempt. Start and
 * ResetTransformsResetart let the body go, and both schedule ResetTransforms, which puts it back
 * and holds it there until the next respawn.
 */
#include "game/level/reset_after_some_time.h"

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "game/props/movement_phatta.h"

namespace game {

void ResetAfterSomeTime::RestorePose() {
    transform()->SetLocalPosition(objectPositions);
    transform()->SetLocalRotation(engine::Quaternion::Euler(objectRotation));
    // Put back means at rest: a body that kept its fall would drift off with gravity off.
    if (engine::Rigidbody* body = rigid.get(); body && !body->isKinematic()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void ResetAfterSomeTime::Start() {
    RestorePose();
    if (isRigidBodyOn) {
        // Both delays count from Start: with rigidBodyOnTime at 2, the prop falls for 6 seconds
        // before the reset at 8.
        Invoke(&ResetAfterSomeTime::OnRigidBody, rigidBodyOnTime);
        Invoke(&ResetAfterSomeTime::ResetTransforms, 8.0f);
    }
    if (iskinamticsOn && rigid) rigid->SetIsKinematic(false);
}

void ResetAfterSomeTime::OnRigidBody() {
    if (rigid) rigid->SetUseGravity(true);
}

void ResetAfterSomeTime::IsKinamatics(bool iskinamatics) {
    if (rigid) rigid->SetIsKinematic(iskinamatics);
}

void ResetAfterSomeTime::StopPlank() {
    if (!isPhattaAttach) return;
    if (MovementPhatta* plank = phattta.get()) plank->ismovement = false;
}

void ResetAfterSomeTime::ResetTransforms() {
    RestorePose();
    StopPlank();
    if (!rigid) return;
    if (isRigidBodyOn) rigid->SetUseGravity(false);
    if (iskinamticsOn) rigid->SetIsKinematic(true);
}

// On a respawn gravity acts at once, without the rigidBodyOnTime delay, and the prop is put back
// after 6 seconds.
void ResetAfterSomeTime::ResetTransformsResetart() {
    RestorePose();
    StopPlank();
    if (isRigidBodyOn) {
        if (rigid) rigid->SetUseGravity(true);
        Invoke(&ResetAfterSomeTime::ResetTransforms, 6.0f);
    }
    if (iskinamticsOn && rigid) rigid->SetIsKinematic(false);
}

}  // namespace game
