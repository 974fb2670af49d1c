/*
 * Poses a seated rider in two passes and swaps it for a ragdoll and back. On physics steps,
 * BodyPose moves and tilts the mount and sets the hinge's spring and anchor from the bike's state,
 * then SeatSpring reads those to swing the hips; the animator's IK pass places hands, feet and
 * gaze. The `ragdoll_` flag switches the physics pass off during a fall. Reset gathers the bodies
 * and rest poses on its first run, so it has to come before the ragdoll or the seat swing can
 * work, and it later restores what it recorded.
 */
#include "game/bike/rider_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/bike_controller.h"
#include "game/bike/camera_follow.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Clamp;

void RiderIK::Awake() {
    // The start animation ends with the event that puts the rider's weight on the seat spring.
    // (`anim` itself stays unset: the first Reset takes it and gathers the ragdoll then.)
    if (auto* a = GetComponent<engine::Animator>())
        a->eventHandlers().Add("EnableJoint", this, &RiderIK::EnableJoint);
}

// With no GameManager about, the pose runs: only a won level stops it.
bool RiderIK::PosesThisStep() const {
    const GameManager* run = GameManager::instance.get();
    return !(run && run->isWin);
}

// Everything is checked before the first write, so a false return leaves `ride` as it was.
bool RiderIK::ReadRide(Ride& ride) {
    BikeController* b = bike.get();
    if (!b || b->isdead || !b->input || !b->rgdbdy) return false;
    const _Input& in = *b->input;
    ride.forward = in.forward();
    ride.backlean = in.backlean();
    ride.frontlean = in.frontlean();
    ride.inAir = b->In_Air;
    ride.speed = b->Normalized_speed();
    ride.velocity = b->rgdbdy->velocity().magnitude();
    return true;
}

// Asks less than ReadRide: a bike without input or body still lets the hips swing, though BodyPose
// skips the step.
bool RiderIK::BikeUp() const {
    const BikeController* b = bike.get();
    return b && !b->isdead;
}

bool RiderIK::LookAlong(Vector3& groundForward, Vector3& up) const {
    const BikeController* b = bike.get();
    if (!b) return false;
    groundForward = b->GetGroundForward();
    up = b->transform()->up();
    return true;
}

// Searches upwards, so it has to run while the rider still hangs under the bike; Enable_ragdoll
// takes it off.
void RiderIK::FindBike() {
    bike = GetComponentInParent<BikeController>();
}

void RiderIK::FollowFall() {
    if (CameraFollow* cf = Singleton<CameraFollow>::instance.get(); cf && HipBone)
        cf->target = HipBone;
}

void RiderIK::FixedUpdate() {
    if (!PosesThisStep()) return;
    try {
        // The order matters: SeatSpring reads the mount pose, spring and anchor that BodyPose has
        // just written.
        BodyPose();
        SeatSpring();
    } catch (const std::exception&) {
        // A missing part ends the step; the next one tries again.
    }
}

void RiderIK::BodyPose() {
    engine::HingeJoint* j = joint.get();
    Ride in;
    if (ragdoll_ || !j || !ReadRide(in)) return;
    const float h = engine::Time::fixedDeltaTime();
    const float speed = in.speed;
    const float v = in.velocity;

    engine::JointSpring spring = j->spring();
    // Damping falls as speed rises: 12 at a standstill, 6 at half speed, and 1.5 from 0.875 up.
    // From 10 m/s the stiffness is 7 * v, as 11 * v is over that bound: 140 at 20 m/s. Leaning
    // back overrides it with 500.
    spring.damper = Clamp((1 - speed) * 12.0f, 1.5f, 12.0f);
    spring.spring = in.backlean ? 500 : Clamp(11 * v, 70.0f, 7 * v);
    j->SetSpring(spring);

    engine::Transform* mount = j->transform();
    Vector3 goal;
    // Front lean wins over back lean, and either wins over being in the air; the idle sway is
    // added only to the default seat.
    if (in.frontlean)
        goal = front_pos;
    else if (in.backlean)
        goal = back_pos;
    else if (in.inAir)
        goal = InAir_default_pos;
    else
        goal = default_pos + defaultOffset;
    mount->SetLocalPosition(Vector3::Lerp(mount->localPosition(), goal, 5 * h));

    // Idle sway: from zero, pick a random point within 0.11 * speed, drift to it at one unit per
    // second, then head back to zero and pick again. At speed 0 the point is zero, so the rider
    // sits still.
    if (defaultOffset == Vector3::zero())
        defaultTargetOffset = gameObject()->world().random().insideUnitSphere() * (0.11f * speed);
    else if (defaultOffset == defaultTargetOffset)
        defaultTargetOffset = Vector3::zero();
    defaultOffset = Vector3::MoveTowards(defaultOffset, defaultTargetOffset, h);

    // Unlike the position above, a front lean tilts only on the ground; in the air it falls
    // through to the other cases.
    float tilt = 15;
    if (in.frontlean && !in.inAir)
        tilt = 40;
    else if (in.backlean)
        tilt = 10;
    else if (in.forward)
        tilt = 30;
    jointAngle = engine::Mathf::Lerp(jointAngle, tilt, 3 * h);
    mount->SetLocalRotation(Quaternion::identity() * Quaternion::Euler(jointAngle, 0, 0));

    Vector3 anchor = j->connectedAnchor();
    // SeatSpring hangs the hips this far below the pivot, so they rise with speed: 1.27 at rest,
    // 1.10 at full speed.
    anchor.y = 1.27f - 0.17f * speed;
    j->SetConnectedAnchor(anchor);
}

void RiderIK::SeatSpring() {
    engine::HingeJoint* j = joint.get();
    engine::Transform* hips = HipBone.get();
    if (ragdoll_ || !j || !hips || !BikeUp()) return;
    const float h = engine::Time::fixedDeltaTime();
    engine::Transform* mount = j->transform();
    const Quaternion mountRotation = mount->rotation();
    const Vector3 axis = mountRotation * j->axis();
    const Vector3 pivot = mount->TransformPoint(j->anchor());
    Vector3 accel;
    // Second difference of the pivot's last three positions, which needs two stored ones. With h =
    // 0.02 and heights 0, 0.1, 0.21 it gives 0.01 / 0.0004 = 25.
    if (pivotCount_ >= 2)  // landings jolt: no more than a hard braking's worth
        accel = Vector3::ClampMagnitude((pivot - pivots_[0] * 2 + pivots_[1]) / (h * h), 60);
    pivots_[1] = pivots_[0];
    pivots_[0] = pivot;
    pivotCount_ = std::min(pivotCount_ + 1, 2);

    const Vector3 anchor = j->connectedAnchor();
    // Reads `seatAngle_` at the time of the call, so the call after the integration gives the new
    // rotation.
    auto placed = [&] {
        return mountRotation *
               Quaternion::AngleAxis(seatAngle_ * engine::Mathf::Rad2Deg, j->axis()) * hipsInMount_;
    };
    const Vector3 arm = placed() * (hipsCom_ - anchor);  // from the hinge to the centre of mass
    // Seen from the moving pivot, its acceleration acts on the hips as a reversed pull, hence
    // gravity minus `accel`. Only the part about the hinge axis turns them.
    float torque =
        Vector3::Dot(Vector3::Cross(arm, (engine::Physics::gravity() - accel) * hipsMass_), axis);
    // Until EnableJoint switches the spring on, gravity and the mount's motion alone swing the
    // hips. The target is in degrees, the state in radians.
    if (j->useSpring()) {
        const engine::JointSpring spring = j->spring();
        torque -= spring.spring * (seatAngle_ - spring.targetPosition * engine::Mathf::Deg2Rad) +
                  spring.damper * seatSpeed_;
    }
    // Parallel axis rule: the inertia about the hinge adds mass times the squared distance from
    // the hinge line, so the part of the arm along the axis is dropped.
    const Vector3 across = arm - axis * Vector3::Dot(arm, axis);
    // The rate is updated first and the angle then uses the new rate; this order keeps a stiff
    // spring steadier than the reverse.
    seatSpeed_ += torque / (hipsInertia_ + hipsMass_ * across.sqrMagnitude()) * h;
    seatAngle_ += seatSpeed_ * h;
    constexpr float kStop = 1.2f;  // radians: the rider stays on the seat whatever happens
    if (std::fabs(seatAngle_) > kStop) {
        seatAngle_ = std::copysign(kStop, seatAngle_);
        // Without this the swing would keep pushing into the stop, at about 69 degrees, and be
        // slow to come back.
        seatSpeed_ = 0;
    }
    const Quaternion rotation = placed();
    hips->SetPositionAndRotation(pivot - rotation * anchor, rotation);
}

void RiderIK::OnAnimatorIK(int /*layerIndex*/) {
    engine::Animator* a = anim.get();
    if (!a || !a->enabled()) return;
    try {
        struct Limb {
            engine::Transform* target;
            engine::AvatarIKGoal goal;
            const char* weight;
        };
        const Limb limbs[] = {{leftFoot.get(), engine::AvatarIKGoal::LeftFoot, "LeftFootIk"},
                              {rightFoot.get(), engine::AvatarIKGoal::RightFoot, "RightFootIk"},
                              {leftHand.get(), engine::AvatarIKGoal::LeftHand, "LeftHandIk"},
                              {rightHand.get(), engine::AvatarIKGoal::RightHand, "RightHandIk"}};
        for (const Limb& l : limbs) {
            if (!l.target) continue;
            // The animation's own float parameters decide how firmly each limb holds its target,
            // so a clip can let go of the bar or pegs.
            const float w = a->GetFloat(l.weight);
            a->SetIKPositionWeight(l.goal, w);
            a->SetIKRotationWeight(l.goal, w);
            a->SetIKPosition(l.goal, l.target->position());
            a->SetIKRotation(l.goal, l.target->rotation());
        }
        engine::Transform* head = a->GetBoneTransform(engine::HumanBodyBones::Head);
        Vector3 groundForward, up;
        if (!head || !LookAlong(groundForward, up)) return;
        // Eases towards the ground direction, about a third of the way per frame at 60 frames a
        // second, so bumps don't jerk the head.
        HeadOffset = Vector3::Lerp(HeadOffset, groundForward, 20 * engine::Time::deltaTime());
        a->SetLookAtPosition(head->position() + HeadOffset - up * 0.2f);
        a->SetLookAtWeight(a->GetFloat("HeadIk"));
    } catch (const std::exception&) {
    }
}

void RiderIK::SetBodies(bool dynamic) {
    for (auto& ref : ragdoll_rigidbodies) {
        engine::Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
        rb->SetIsKinematic(!dynamic);
        // Seated, the limbs meet nothing: out of the physics world until the fall.
        rb->SetDetectCollisions(dynamic);
        if (auto* c = rb->GetComponent<engine::Collider>()) c->SetIsTrigger(!dynamic);
    }
}

void RiderIK::Enable_ragdoll() {
    try {
        if (ragdoll_rigidbodies.empty()) return;
        // Set before anything moves, so BodyPose and SeatSpring stop writing to the mount and hips
        // that physics takes over.
        ragdoll_ = true;
        // The rider leaves the bike: the mount lets go and the limbs hold each other instead.
        if (engine::HingeJoint* j = joint.get()) j->SetEnabled(false);
        transform()->SetParent(nullptr, true);
        if (engine::Animator* a = anim.get()) a->SetEnabled(false);
        SetBodies(true);
        // The limbs hold each other from the pose they fell in.
        for (auto& lj : limbJoints)
            if (engine::Joint* j = lj.get()) j->SetAnchor(j->anchor());
        FollowFall();
    } catch (const std::exception&) {
    }
}

void RiderIK::Reset() {
    try {
        // An unset `anim` marks the first run. SetStartAnim fills it too, so the first Reset has
        // to come before that call.
        if (!anim) {
            anim = GetComponent<engine::Animator>();
            FindBike();
            ragdoll_rigidbodies.clear();
            std::vector<engine::Rigidbody*> bodies;
            gameObject()->GetComponentsInChildren<engine::Rigidbody>(bodies);
            for (engine::Rigidbody* rb : bodies) {
                ragdoll_rigidbodies.emplace_back(rb);
                engine::Transform* t = rb->transform();
                rest_.push_back({t, t->localPosition(), t->localRotation()});
            }
            if (engine::Transform* hips = HipBone.get()) {
                if (auto* rb = hips->GetComponent<engine::Rigidbody>()) hipsMass_ = rb->mass();
                if (auto* box = hips->GetComponent<engine::BoxCollider>()) {
                    const Vector3 size = box->size();
                    hipsCom_ = box->center();
                    // A solid box about its x axis: mass 12 with y 0.4 and z 0.3 gives 1 * (0.16 +
                    // 0.09) = 0.25. The mass is read first because this uses it.
                    hipsInertia_ = hipsMass_ / 12 * (size.y * size.y + size.z * size.z);
                }
            }
            default_parent = transform()->parent();
            default_rot = transform()->localRotation();
            seat_pos_ = transform()->localPosition();
            if (joint) joint_default_rot = joint->transform()->localRotation();
        }
        // Seated, the mount's hinge only holds the seat spring's settings.
        if (engine::HingeJoint* j = joint.get()) j->SetEnabled(false);
        transform()->SetParent(default_parent.get(), false);
        // Kinematic before the bones are put back, so physics doesn't pull on the restored pose.
        SetBodies(false);
        transform()->SetLocalPosition(seat_pos_);
        transform()->SetLocalRotation(default_rot);
        // Put every limb back where it sat; the animation poses it again from there.
        for (RestPose& r : rest_)
            if (engine::Transform* t = r.bone.get()) {
                t->SetLocalPosition(r.position);
                t->SetLocalRotation(r.rotation);
            }
        if (joint) {
            joint->transform()->SetLocalPosition(default_pos);
            joint->transform()->SetLocalRotation(joint_default_rot);
            jointAngle = 0;
        }
        // The hips swing on the seat spring worked out here, from rest.
        seatAngle_ = seatSpeed_ = 0;
        // Forgets the old pivots; otherwise the jump back to the seat would read as a huge
        // acceleration.
        pivotCount_ = 0;
        // Measured only once bones and mount are back at rest, as it defines what seat angle zero
        // means.
        if (engine::HingeJoint* j = joint.get(); j && HipBone)
            hipsInMount_ = Quaternion::Inverse(j->transform()->rotation()) * HipBone->rotation();
        if (engine::Animator* a = anim.get()) a->SetEnabled(true);
        // Comes last: if a step above throws, a fallen rider stays marked as a ragdoll.
        ragdoll_ = false;
    } catch (const std::exception&) {
    }
}

void RiderIK::SetStartAnim(bool playStartAnim) {
    if (!anim) anim = GetComponent<engine::Animator>();
    // With the start animation playing, its event calls EnableJoint instead.
    if (!playStartAnim) EnableJoint();
    if (engine::Animator* a = anim.get()) a->SetBool("playStartAnim", playStartAnim);
}

void RiderIK::EnableJoint() {
    if (engine::HingeJoint* j = joint.get()) j->SetUseSpring(true);
}

void RiderIK::Player_Jump() {
    StartCoroutine(JumpTilt());
}

// Tips the mount 35 degrees from its rest rotation and back; from rest, the way out takes about
// 0.06 s at 600 degrees a second.
engine::Routine RiderIK::JumpTilt() {
    engine::Transform* mount = joint ? joint->transform() : nullptr;
    if (!mount) co_return;
    const Quaternion goal = joint_default_rot * Quaternion::AngleAxis(35, Vector3::right());
    while (Quaternion::Angle(mount->localRotation(), goal) > 0.01f) {
        mount->SetLocalRotation(Quaternion::RotateTowards(mount->localRotation(), goal,
                                                          600 * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
        // The joint may have gone during the wait, and `mount` is a plain pointer, so check before
        // using it again.
        if (!joint) co_return;
    }
    while (Quaternion::Angle(mount->localRotation(), joint_default_rot) > 0.01f) {
        mount->SetLocalRotation(Quaternion::RotateTowards(mount->localRotation(), joint_default_rot,
                                                          1000 * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
        if (!joint) co_return;
    }
}

}  // namespace game
