/*
 * Moves the chase rig and aims its camera in one fixed-step pass. Enable picks the target and
 * resets the wanted tuning; each step then eases Cur_Variables towards target_variables, and
 * look-at point, side angle, height and distance are derived from the eased values. Shake only
 * sets up the offset state that the same pass plays out. BuildChaseRig assembles the objects, but
 * the pass does nothing until a target is set.
 */
#include "game/bike/camera_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/interpolated_motion.h"
#include "engine/render/particle_system.h"
#include "game/bike/bike_controller.h"

namespace game {

using engine::Vector3;
using engine::Mathf::Lerp;

// A null `t` stops the following: the rig stays where it is, since FixedUpdate returns early
// without a target.
void CameraFollow::Enable(engine::Transform* t) {
    target = t;
    if (t) transform()->SetPosition(t->position());
    targetDistance = 4;
    target_variables = default_variables;
    // The rig moves with the physics steps: its camera is drawn between them like the bike.
    if (engine::Camera* c = cam.get(); c && !c->GetComponent<engine::InterpolatedMotion>())
        c->gameObject()->AddComponent<engine::InterpolatedMotion>();
}

void CameraFollow::DrawShakeOffset() {
    engine::Random& rnd = gameObject()->world().random();
    targetShakeOffset = Vector3(0, rnd.Range(-shakeMag, shakeMag), rnd.Range(-shakeMag, shakeMag));
}

void CameraFollow::Shake(float mag, float speed, float dur) {
    shakeMag = mag;
    shakeSpeed = speed;
    shakeDur = dur;
    DrawShakeOffset();
}

void CameraFollow::FixedUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const float h = engine::Time::fixedDeltaTime();
    CameraVariables& v = Cur_Variables;
    v.Move_to_target_values(target_variables, h);

    // While time remains the offset chases a random goal and draws another on reaching it;
    // afterwards the goal is zero, so the shake eases out instead of snapping off.
    if (shakeDur > 0) shakeDur -= h;
    const Vector3 shakeGoal = shakeDur > 0 ? targetShakeOffset : Vector3::zero();
    CurShakeOffset = Vector3::MoveTowards(CurShakeOffset, shakeGoal, shakeSpeed * h);
    if (CurShakeOffset == targetShakeOffset && shakeDur > 0) DrawShakeOffset();

    const Vector3 targetPos = t->position();
    const Vector3 custom = v.Get_CustomLookat();
    // A zero vector means no custom look-at point, so a volume cannot aim the camera at the exact
    // world origin.
    const Vector3 lookGoal = custom == Vector3::zero() ? targetPos + v.lookat_offset.value : custom;
    targetLookat = Vector3::Lerp(targetLookat, lookGoal, v.lookatDamping.value * h);

    if (engine::Camera* c = cam.get()) c->transform()->LookAt(targetLookat);
    currentRotationAngle = engine::Mathf::LerpAngle(currentRotationAngle, v.rotationOffset.value,
                                                    h * v.rotationDamping.value);
    const Vector3 rig = transform()->position();
    const float wantedY = Lerp(rig.y, v.height.value + targetPos.y, h * v.heightDamping.value);
    // Zoom runs at a constant rate: with the side view's 30 units per second, going from 4 to 23
    // takes about 0.63 s.
    targetDistance =
        engine::Mathf::MoveTowards(targetDistance, v.distance.value, v.zoomoutDamping.value * h);
    // At 90 degrees the rotated forward is +X, so a distance of 23 puts the goal 23 units to the
    // target's −X side.
    Vector3 goal = targetPos - (engine::Quaternion::AngleAxis(currentRotationAngle, Vector3::up()) *
                                Vector3::forward()) *
                                   targetDistance;
    goal.y = wantedY;
    // A non-zero fixed position replaces the whole goal, height included, yet the rig still glides
    // there through followDamping.
    const Vector3 fixed = v.Get_fixedpos();
    if (fixed != Vector3::zero()) goal = fixed;
    transform()->SetPosition(Vector3::Lerp(rig, goal, h * v.followDamping.value) + CurShakeOffset);
}

// Scales with normalized speed: at 0.5 the streaks have alpha 0.5 and start speed 9.
void CameraFollow::Wind_Vfx() {
    engine::ParticleSystem* wind = windVfx.get();
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!wind || !bike || !bike->rgdbdy) return;
    const float s = bike->Normalized_speed();
    wind->startColor = engine::Color(1, 1, 1, s);
    wind->startSpeed = 6 + 6 * s;
    engine::Transform* w = wind->transform();
    const Vector3 against = (bike->rgdbdy->velocity() * -1.0f).normalized();
    const Vector3 fwd = Vector3::Lerp(w->forward(), against, engine::Time::deltaTime() * 0.5f);
    // A near-zero direction gives no heading to build a rotation from, so the old one is kept.
    if (fwd.sqrMagnitude() > 1e-8f) w->SetRotation(engine::Quaternion::LookRotation(fwd));
    const Vector3 rig = transform()->position();
    const Vector3 tp = target ? target->position() : rig;
    w->SetPosition(rig + (tp - rig) / 2.0f - Vector3::forward() * 5.0f);
}

CameraVariables ChaseSideView() {
    CameraVariables side;
    side.height.value = 2.6f;
    side.distance.value = 23;
    side.zoomoutDamping.value = 30;
    // Ahead of the bike and a little below it: more track ahead, the bike clear of the thumb
    // buttons.
    side.lookat_offset.value = {0, -0.6f, -9.0f};
    return side;
}

CameraFollow* BuildChaseRig(float farClipPlane) {
    engine::GameObject* rig = engine::GameObject::Create("Camera Rig");
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->default_variables = ChaseSideView();
    // Starting on the default set spares the first steps from easing in from the constructor's
    // values.
    follow->Cur_Variables = follow->default_variables;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera", rig->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = kChaseFieldOfView;
    camera->farClipPlane = farClipPlane;
    follow->cam = camera;
    return follow;
}

}  // namespace game
