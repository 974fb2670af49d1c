/*
 * Turns a humanoid rig's chest and head towards a look-at point and bends its limbs so that hands
 * and feet reach their goals. SetAvatar comes first and records which way the head and chest face;
 * the setters then store targets in world space with weights clamped to 0..1. Solve applies them
 * on top of the current pose, look-at before limbs, and clears them all. Targets therefore last
 * for one Solve and must be set again before the next.
 */
#include "engine/anim/humanoid_ik.h"

#include "engine/anim/two_bone_ik.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

using B = HumanBodyBones;

// One row per AvatarIKGoal, in that enum's order, because Index(goal) picks the row.
struct Limb {
    B upper, middle, end;
    Vector3 bend;  // where the middle joint points by default, in the rig root's space
};

// Knees bend forwards, elbows backwards.
constexpr Limb kLimbs[kIKGoalCount] = {
    {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, {0, 0, 1}},
    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, {0, 0, 1}},
    {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, {0, 0, -1}},
    {B::RightUpperArm, B::RightLowerArm, B::RightHand, {0, 0, -1}},
};

std::size_t Index(AvatarIKGoal g) {
    return static_cast<std::size_t>(g);
}
std::size_t Index(AvatarIKHint h) {
    return static_cast<std::size_t>(h);
}

// The hints are declared knees first, goals feet first: the same order.
static_assert(static_cast<int>(AvatarIKHint::LeftKnee) == static_cast<int>(AvatarIKGoal::LeftFoot));
static_assert(static_cast<int>(AvatarIKHint::RightElbow) ==
              static_cast<int>(AvatarIKGoal::RightHand));

}  // namespace

void HumanoidIK::SetAvatar(const HumanAvatar& avatar, const Transform& root) {
    avatar_ = avatar;
    // Stores the root's forward in the head's own space, whatever axes the bone uses. It is
    // measured from the pose at this moment, so the head should be facing along the root when this
    // is called.
    if (Transform* head = avatar_.bone(B::Head))
        headForward_ = Quaternion::Inverse(head->rotation()) * root.forward();
    if (Transform* chest = avatar_.bone(B::Chest))
        chestForward_ = Quaternion::Inverse(chest->rotation()) * root.forward();
    Clear();
}

void HumanoidIK::SetGoalPosition(AvatarIKGoal g, Vector3 p) {
    goals_[Index(g)].position = p;
    goals_[Index(g)].hasPosition = true;
}

void HumanoidIK::SetGoalRotation(AvatarIKGoal g, Quaternion q) {
    goals_[Index(g)].rotation = q.normalized();
    goals_[Index(g)].hasRotation = true;
}

void HumanoidIK::SetGoalPositionWeight(AvatarIKGoal g, float w) {
    goals_[Index(g)].positionWeight = Mathf::Clamp01(w);
}

void HumanoidIK::SetGoalRotationWeight(AvatarIKGoal g, float w) {
    goals_[Index(g)].rotationWeight = Mathf::Clamp01(w);
}

Vector3 HumanoidIK::GoalPosition(AvatarIKGoal g) const {
    const Goal& goal = goals_[Index(g)];
    // Until a position is set, the goal reads as where the animated hand or foot is now, or zero
    // without such a bone.
    if (goal.hasPosition) return goal.position;
    Transform* end = avatar_.bone(kLimbs[Index(g)].end);
    return end ? end->position() : Vector3::zero();
}

Quaternion HumanoidIK::GoalRotation(AvatarIKGoal g) const {
    const Goal& goal = goals_[Index(g)];
    if (goal.hasRotation) return goal.rotation;
    Transform* end = avatar_.bone(kLimbs[Index(g)].end);
    return end ? end->rotation() : Quaternion::identity();
}

float HumanoidIK::GoalPositionWeight(AvatarIKGoal g) const {
    return goals_[Index(g)].positionWeight;
}

float HumanoidIK::GoalRotationWeight(AvatarIKGoal g) const {
    return goals_[Index(g)].rotationWeight;
}

void HumanoidIK::SetHintPosition(AvatarIKHint h, Vector3 p) {
    hints_[Index(h)].position = p;
    hints_[Index(h)].hasPosition = true;
}
void HumanoidIK::SetHintWeight(AvatarIKHint h, float w) {
    hints_[Index(h)].weight = Mathf::Clamp01(w);
}
Vector3 HumanoidIK::HintPosition(AvatarIKHint h) const {
    return hints_[Index(h)].position;
}
float HumanoidIK::HintWeight(AvatarIKHint h) const {
    return hints_[Index(h)].weight;
}

void HumanoidIK::SetLookAtPosition(Vector3 p) {
    look_.position = p;
    look_.hasPosition = true;
}

void HumanoidIK::SetLookAtWeight(float weight, float bodyWeight, float headWeight,
                                 float /*eyesWeight*/, float clampWeight) {
    look_.weight = Mathf::Clamp01(weight);
    look_.body = Mathf::Clamp01(bodyWeight);
    look_.head = Mathf::Clamp01(headWeight);
    look_.clamp = Mathf::Clamp01(clampWeight);
}

void HumanoidIK::Clear() {
    goals_ = {};
    hints_ = {};
    look_ = {};
}

void HumanoidIK::TurnTowards(Transform& bone, Vector3 localForward, Vector3 target, float fraction,
                             float maxDegrees) {
    const Vector3 forward = bone.rotation() * localForward;
    const Vector3 wanted = target - bone.position();
    // A target within about 0.00001 units of the bone gives no usable direction.
    if (wanted.sqrMagnitude() < 1e-10f || fraction <= 0) return;
    Quaternion turn = Quaternion::FromToRotation(forward, wanted);
    // The cap comes before the fraction: a 90 degree turn with a cap of 60 and a fraction of 0.5
    // turns the bone by 30 degrees. The other order would give 45.
    turn = Quaternion::RotateTowards(Quaternion::identity(), turn, maxDegrees);
    turn = Quaternion::Slerp(Quaternion::identity(), turn, fraction);
    bone.SetRotation(turn * bone.rotation());
}

void HumanoidIK::SolveLimb(const Transform& root, AvatarIKGoal g) {
    const Goal& goal = goals_[Index(g)];
    const Limb& limb = kLimbs[Index(g)];
    Transform* upper = avatar_.bone(limb.upper);
    Transform* middle = avatar_.bone(limb.middle);
    Transform* end = avatar_.bone(limb.end);
    if (!upper || !middle || !end) return;
    if (goal.positionWeight > 0 && goal.hasPosition) {
        const Vector3 from = end->position();
        // The weight blends the target point, not the joint angles: 0.5 aims at the middle between
        // the animated position and the goal.
        const Vector3 target = Vector3::Lerp(from, goal.position, goal.positionWeight);
        const Vector3 u = upper->position();
        const Vector3 m = middle->position();
        const Vector3 line = target - u;
        // Keep the animated bend unless the limb is straight; a hint pulls it its way.
        Vector3 bend = Vector3::ProjectOnPlane(m - u, line);
        // The default bend is given in the root's space, so it is rotated into world space to
        // match the other vectors.
        if (bend.sqrMagnitude() < 1e-8f) bend = root.rotation() * limb.bend;
        // Hints share the goals' order, so the goal's index also finds the hint of the same limb.
        const Hint& hint = hints_[Index(g)];
        if (hint.weight > 0 && hint.hasPosition) {
            Vector3 toHint = Vector3::ProjectOnPlane(hint.position - u, line);
            // A hint lying on the line from the upper joint to the target names no side to bend
            // to, so the current bend is kept.
            if (toHint.sqrMagnitude() > 1e-10f) {
                Vector3 mixed = Vector3::Lerp(bend.normalized(), toHint.normalized(), hint.weight);
                // Opposite directions cancel out at a weight of 0.5; the hint then decides alone
                // instead of passing on a zero vector.
                bend = mixed.sqrMagnitude() > 1e-8f ? mixed : toHint;
            }
        }
        TwoBoneIK::Apply(*upper, *middle, u, m, from, target, bend);
    }
    // Runs after the position step, so the blend starts from the rotation the end bone has once
    // the limb has been bent.
    if (goal.rotationWeight > 0 && goal.hasRotation)
        end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
}

void HumanoidIK::Solve(const Transform& root) {
    // Targets are dropped here too, so none set for an unusable avatar linger until a later pass.
    if (!valid()) {
        Clear();
        return;
    }
    if (look_.weight > 0 && look_.hasPosition) {
        // A clamp of 0 allows the full 180 degrees, 0.5 allows 90, and 1 allows no turn at all.
        const float maxDegrees = 180.0f * (1.0f - look_.clamp);
        // The chest is optional and takes at most half of the turn, since full weights give a
        // fraction of 0.5. It goes before the head, whose own turn is then measured from where the
        // chest has left it.
        if (Transform* chest = avatar_.bone(B::Chest); chest && look_.body > 0)
            TurnTowards(*chest, chestForward_, look_.position, look_.weight * look_.body * 0.5f,
                        maxDegrees);
        TurnTowards(*avatar_.bone(B::Head), headForward_, look_.position, look_.weight * look_.head,
                    maxDegrees);
    }
    // Limbs follow the look-at because turning the chest can carry the arms along, and goals have
    // to be met from the final shoulder positions.
    for (std::size_t g = 0; g < kIKGoalCount; ++g)
        SolveLimb(root, static_cast<AvatarIKGoal>(g));
    Clear();
}

}  // namespace engine
