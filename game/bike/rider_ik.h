#pragma once
// The rider on the player's bike. While riding, the rider's hips hang on a hinge with a spring
// (the mount's joint, whose settings this behaviour follows) from a mount that this behaviour
// moves and tilts with the controls; the swing is worked out here, so a seated rider has no
// body in the physics world;
// the animator poses the limbs and the IK pass keeps hands on the bar, feet on the pegs and
// the head looking along the ground. A crash turns the rider into a ragdoll that the chase
// camera follows by its hip; a reset puts the rider back on the seat.
#include <vector>

#include "engine/anim/animator_ik_receiver.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Animator;
class HingeJoint;
class Joint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BikeController;

class RiderIK : public engine::Behaviour, public engine::AnimatorIKReceiver {
  public:
    engine::Ref<engine::Transform> leftFoot, rightFoot, leftHand, rightHand;
    engine::Vector3 InAir_default_pos;
    engine::Vector3 default_pos;
    engine::Vector3 front_pos, back_pos;
    engine::Ref<engine::HingeJoint> joint;
    engine::Ref<engine::Transform> HipBone;
    engine::Ref<engine::Animator> anim;
    engine::Ref<BikeController> bike;
    std::vector<engine::Ref<engine::Rigidbody>> ragdoll_rigidbodies;
    engine::Ref<engine::Transform> default_parent;
    engine::Quaternion default_rot;
    engine::Quaternion joint_default_rot;
    engine::Vector3 HeadOffset;
    engine::Vector3 defaultOffset, defaultTargetOffset;
    float jointAngle = 0;
    // The joints between the limbs: idle while riding (the limbs are kinematic), holding the
    // ragdoll together from the pose of the fall.
    std::vector<engine::Ref<engine::Joint>> limbJoints;

    void Awake() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    void Reset();
    void SetStartAnim(bool playStartAnim);
    void EnableJoint();
    void Enable_ragdoll();
    void Player_Jump();

    bool isRagdoll() const { return ragdoll_; }

  protected:
    // What the pose follows of the bike under the rider, read each physics step.
    struct Ride {
        bool forward = false, backlean = false, frontlean = false, inAir = false;
        float speed = 0;     // normalized, 0..1 up to the top speed
        float velocity = 0;  // m/s
    };
    // The player's bike by default; a rider on another bike reads that one instead. Each returns
    // false when there is nothing to follow (no bike, or a crashed one): the step is skipped.
    virtual bool ReadRide(Ride& ride);
    virtual bool BikeUp() const;
    // Where the head looks: along the ground under the bike, and the bike's up.
    virtual bool LookAlong(engine::Vector3& groundForward, engine::Vector3& up) const;
    // Whether the pose runs this step at all (the player's stops once the level is won).
    virtual bool PosesThisStep() const;
    // Taken by the first Reset: the bike this rider sits on.
    virtual void FindBike();
    // A fall: the chase camera follows the hips.
    virtual void FollowFall();

  private:
    void BodyPose();
    // One step of the hips' swing about the mount's hinge: the spring, gravity and the mount's
    // acceleration turn them; they are placed so their anchor stays on the mount's.
    void SeatSpring();
    engine::Routine JumpTilt();
    // Every body kinematic or dynamic, colliders trigger or solid, velocities zero; seated (not
    // dynamic) they detect no collisions, so the limbs leave the physics world.
    void SetBodies(bool dynamic);

    struct RestPose {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<RestPose> rest_;  // each body's bone as it sat on the bike
    engine::Vector3 seat_pos_;    // the rider's own local position on its parent
    bool ragdoll_ = false;
    // The seat spring's state: the hips' angle about the hinge (radians, relative to the mount),
    // its rate, and what the hips weigh and how they turn.
    float seatAngle_ = 0;
    float seatSpeed_ = 0;
    engine::Quaternion hipsInMount_;  // the hips' rotation relative to the mount at rest
    engine::Vector3 hipsCom_;         // the hips' centre of mass in their own space
    float hipsMass_ = 1;
    float hipsInertia_ = 1;      // about the hinge axis through the centre of mass
    engine::Vector3 pivots_[2];  // the hinge's last two positions, for its acceleration
    int pivotCount_ = 0;
};

}  // namespace game
