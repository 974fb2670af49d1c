#pragma once
// A procedural humanoid skeleton of plain transforms (no meshes): hips, spine, chest, neck,
// head, shoulders, arms, hands, legs and feet in a standing rest pose with every bone's local
// rotation the identity, facing the parent's +Z. With an animator it plays the humanoid rider
// controller and exposes its avatar to the IK pass.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/human_bones.h"
#include "engine/core/game_object.h"

namespace engine {

struct HumanoidRigOptions {
    std::string name = "Humanoid";
    float height = 1.75f;  // metres, top of the head above the root (the feet)
    bool addAnimator = true;
    // The controller the animator plays; empty: MakeHumanoidRiderController(height).
    std::shared_ptr<const AnimatorController> controller;
};

struct HumanoidRig {
    GameObject* root = nullptr;
    Animator* animator = nullptr;  // on root; nullptr without addAnimator
    float height = 0;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Transform* chest = nullptr;
    Transform* neck = nullptr;
    Transform* head = nullptr;
    Transform* leftShoulder = nullptr;
    Transform* leftUpperArm = nullptr;
    Transform* leftLowerArm = nullptr;
    Transform* leftHand = nullptr;
    Transform* rightShoulder = nullptr;
    Transform* rightUpperArm = nullptr;
    Transform* rightLowerArm = nullptr;
    Transform* rightHand = nullptr;
    Transform* leftUpperLeg = nullptr;
    Transform* leftLowerLeg = nullptr;
    Transform* leftFoot = nullptr;
    Transform* rightUpperLeg = nullptr;
    Transform* rightLowerLeg = nullptr;
    Transform* rightFoot = nullptr;

    Transform* bone(HumanBodyBones b) const;
    HumanAvatar avatar() const;
};

// The object name of each bone ("Hips", "LeftUpperArm" ...) and its path from the rig root
// ("Hips/Spine/Chest/LeftShoulder/LeftUpperArm"), as clips address them.
const char* HumanoidBoneName(HumanBodyBones b);
const std::string& HumanoidBonePath(HumanBodyBones b);

// Where a bone's joint sits relative to its parent's in the rest pose, for a figure of `height`.
Vector3 HumanoidRestOffset(HumanBodyBones b, float height = 1.75f);

// Builds the rig under `parent` (a root object when nullptr) in the current world.
HumanoidRig BuildHumanoidRig(Transform* parent, const HumanoidRigOptions& options = {});

}  // namespace engine
