#pragma once
// The bones of a humanoid rig that the IK pass knows, and the avatar that maps them onto a
// rig's transforms.
#include <array>
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone,
};
inline constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBodyBones::LastBone);

// The end effectors IK can place.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr std::size_t kIKGoalCount = 4;
// The middle joints whose bend direction a hint may choose.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// Names one transform per bone. Shoulders, spine, chest and neck are optional; the hips, the
// head and the three bones of each limb are required for IK.
struct HumanAvatar {
    std::array<Ref<Transform>, kHumanBoneCount> bones{};

    Transform* bone(HumanBodyBones b) const {
        return b == HumanBodyBones::LastBone ? nullptr : bones[static_cast<std::size_t>(b)].get();
    }
    void Set(HumanBodyBones b, Transform* t) {
        if (b != HumanBodyBones::LastBone) bones[static_cast<std::size_t>(b)] = t;
    }
    bool isValid() const;
};

}  // namespace engine
