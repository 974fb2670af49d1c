#pragma once
// The IK pass of a humanoid animator: four limb goals, four bend hints and a head look-at.
// Goals, hints and the look-at last one pass: they are set (usually from OnAnimatorIK) before
// the pass and cleared after it, so a behaviour that stops setting them releases the limbs.
#include <array>

#include "engine/anim/human_bones.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class HumanoidIK {
  public:
    // Captures which way the head and chest face while the rig stands in its rest pose.
    void SetAvatar(const HumanAvatar& avatar, const Transform& root);
    const HumanAvatar& avatar() const { return avatar_; }
    bool valid() const { return avatar_.isValid(); }

    void SetGoalPosition(AvatarIKGoal g, Vector3 p);
    void SetGoalRotation(AvatarIKGoal g, Quaternion q);
    void SetGoalPositionWeight(AvatarIKGoal g, float w);
    void SetGoalRotationWeight(AvatarIKGoal g, float w);
    // Without a goal set this pass: where the limb's end is now.
    Vector3 GoalPosition(AvatarIKGoal g) const;
    Quaternion GoalRotation(AvatarIKGoal g) const;
    float GoalPositionWeight(AvatarIKGoal g) const;
    float GoalRotationWeight(AvatarIKGoal g) const;

    void SetHintPosition(AvatarIKHint h, Vector3 p);
    void SetHintWeight(AvatarIKHint h, float w);
    Vector3 HintPosition(AvatarIKHint h) const;
    float HintWeight(AvatarIKHint h) const;

    void SetLookAtPosition(Vector3 p);
    // weight scales the whole look; bodyWeight turns the chest part of the way, headWeight the
    // head; clampWeight limits the turn (0 free, 0.5 up to 90 degrees, 1 no turn). Eyes are not
    // modelled; eyesWeight is accepted and ignored.
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                         float clampWeight);
    float lookAtWeight() const { return look_.weight; }

    // Look-at first (it moves the chest the arms hang from), then feet and hands; then clears.
    void Solve(const Transform& root);
    void Clear();

  private:
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
        bool hasPosition = false;
        bool hasRotation = false;
    };
    struct Hint {
        Vector3 position;
        bool hasPosition = false;
        float weight = 0;
    };
    struct LookAt {
        Vector3 position;
        bool hasPosition = false;
        float weight = 0, body = 0, head = 1, clamp = 0.5f;
    };
    void SolveLimb(const Transform& root, AvatarIKGoal g);
    void TurnTowards(Transform& bone, Vector3 localForward, Vector3 target, float fraction,
                     float maxDegrees);

    HumanAvatar avatar_;
    Vector3 headForward_ = Vector3::forward();   // in the head's own space
    Vector3 chestForward_ = Vector3::forward();  // in the chest's own space
    std::array<Goal, kIKGoalCount> goals_{};
    std::array<Hint, kIKGoalCount> hints_{};
    LookAt look_;
};

}  // namespace engine
