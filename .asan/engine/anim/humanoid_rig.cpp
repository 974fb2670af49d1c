/*
 * Creates the humanoid skeleton from one constant table and answers questions about its bones:
 * name, path and rest offset. The bone enum's value is the index into every table, so the tables
 * must follow the enum's order. BuildHumanoidRig walks the table parent first, stores each new
 * transform in the rig, and last adds an animator, whose avatar is read from those stored
 * transforms.
 */
#include "engine/anim/humanoid_rig.h"

#include <array>

#include "engine/anim/humanoid_rider_controller.h"

namespace engine {
namespace {

using B = HumanBodyBones;

struct BoneSpec {
    B bone;
    const char* name;
    B parent;        // LastBone: the rig root
    Vector3 offset;  // from the parent joint, for a 1.75 m figure
};

// Proportions of a 1.75 m adult: hip joint at 0.95 m, shoulders at 1.42 m, skull base at 1.57 m,
// ankles 8 cm above the ground. Left is -X.
constexpr BoneSpec kBones[] = {
    {B::Hips, "Hips", B::LastBone, {0, 0.95f, 0}},
    {B::Spine, "Spine", B::Hips, {0, 0.10f, 0}},
    {B::Chest, "Chest", B::Spine, {0, 0.20f, 0}},
    {B::Neck, "Neck", B::Chest, {0, 0.22f, 0}},
    {B::Head, "Head", B::Neck, {0, 0.10f, 0}},
    {B::LeftShoulder, "LeftShoulder", B::Chest, {-0.04f, 0.17f, 0}},
    {B::LeftUpperArm, "LeftUpperArm", B::LeftShoulder, {-0.14f, 0, 0}},
    {B::LeftLowerArm, "LeftLowerArm", B::LeftUpperArm, {0, -0.28f, 0}},
    {B::LeftHand, "LeftHand", B::LeftLowerArm, {0, -0.26f, 0}},
    {B::RightShoulder, "RightShoulder", B::Chest, {0.04f, 0.17f, 0}},
    {B::RightUpperArm, "RightUpperArm", B::RightShoulder, {0.14f, 0, 0}},
    {B::RightLowerArm, "RightLowerArm", B::RightUpperArm, {0, -0.28f, 0}},
    {B::RightHand, "RightHand", B::RightLowerArm, {0, -0.26f, 0}},
    {B::LeftUpperLeg, "LeftUpperLeg", B::Hips, {-0.09f, -0.05f, 0}},
    {B::LeftLowerLeg, "LeftLowerLeg", B::LeftUpperLeg, {0, -0.42f, 0}},
    {B::LeftFoot, "LeftFoot", B::LeftLowerLeg, {0, -0.40f, 0}},
    {B::RightUpperLeg, "RightUpperLeg", B::Hips, {0.09f, -0.05f, 0}},
    {B::RightLowerLeg, "RightLowerLeg", B::RightUpperLeg, {0, -0.42f, 0}},
    {B::RightFoot, "RightFoot", B::RightLowerLeg, {0, -0.40f, 0}},
};
// A bone added to the enum without a row here stops the build.
static_assert(std::size(kBones) == kHumanBoneCount);

// Listed in enum order, every parent before its children.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        if (static_cast<std::size_t>(kBones[i].bone) != i) return false;
        // A bone may not be its own parent either. Path building and rig building both read the
        // parent's entry while handling the child, so it has to be filled by then.
        if (kBones[i].parent != B::LastBone && static_cast<std::size_t>(kBones[i].parent) >= i)
            return false;
    }
    return true;
}
static_assert(InEnumOrder());

// Maps an enum value to the rig field of that bone. The order is not covered by the checks above:
// swapping two entries still compiles and ties a bone to the wrong transform.
constexpr Transform* HumanoidRig::*kFields[kHumanBoneCount] = {
    &HumanoidRig::hips,          &HumanoidRig::spine,         &HumanoidRig::chest,
    &HumanoidRig::neck,          &HumanoidRig::head,          &HumanoidRig::leftShoulder,
    &HumanoidRig::leftUpperArm,  &HumanoidRig::leftLowerArm,  &HumanoidRig::leftHand,
    &HumanoidRig::rightShoulder, &HumanoidRig::rightUpperArm, &HumanoidRig::rightLowerArm,
    &HumanoidRig::rightHand,     &HumanoidRig::leftUpperLeg,  &HumanoidRig::leftLowerLeg,
    &HumanoidRig::leftFoot,      &HumanoidRig::rightUpperLeg, &HumanoidRig::rightLowerLeg,
    &HumanoidRig::rightFoot,
};

std::size_t Index(B b) {
    return static_cast<std::size_t>(b);
}

// Needs a real bone. LastBone has no row, so the callers deal with it before they come here.
const BoneSpec& Spec(B b) {
    // kBones is listed in enum order.
    return kBones[Index(b)];
}

}  // namespace

const char* HumanoidBoneName(HumanBodyBones b) {
    return b == B::LastBone ? "" : Spec(b).name;
}

const std::string& HumanoidBonePath(HumanBodyBones b) {
    // Built once, on the first call, so the returned reference stays valid afterwards. The extra
    // last slot stays empty and answers for LastBone.
    static const std::array<std::string, kHumanBoneCount + 1> paths = [] {
        std::array<std::string, kHumanBoneCount + 1> p;
        // Each path extends its parent's finished one: "Hips", then "Hips/Spine", then
        // "Hips/Spine/Chest". The root's own name is left out, so renaming the rig does not affect
        // clips.
        for (const BoneSpec& s : kBones)
            p[Index(s.bone)] =
                s.parent == B::LastBone ? std::string(s.name) : p[Index(s.parent)] + "/" + s.name;
        return p;
    }();
    return paths[b == B::LastBone ? kHumanBoneCount : Index(b)];
}

// Scales evenly: the hips' 0.95 becomes 1.90 for a height of 3.5. The height is used as given,
// without a fallback to the default.
Vector3 HumanoidRestOffset(HumanBodyBones b, float height) {
    return b == B::LastBone ? Vector3::zero() : Spec(b).offset * (height / 1.75f);
}

Transform* HumanoidRig::bone(HumanBodyBones b) const {
    return b == B::LastBone ? nullptr : this->*kFields[Index(b)];
}

HumanAvatar HumanoidRig::avatar() const {
    HumanAvatar a;
    for (std::size_t i = 0; i < kHumanBoneCount; ++i)
        a.Set(static_cast<B>(i), this->*kFields[i]);
    return a;
}

HumanoidRig BuildHumanoidRig(Transform* parent, const HumanoidRigOptions& options) {
    HumanoidRig rig;
    // Zero, negative and NaN heights become 1.75. The corrected value is stored, so the bones and
    // the default controller use the same one.
    rig.height = options.height > 0 ? options.height : 1.75f;
    const float scale = rig.height / 1.75f;
    rig.root = GameObject::Create(options.name, parent);
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        const BoneSpec& s = kBones[i];
        Transform* under = s.parent == B::LastBone ? rig.root->transform() : rig.bone(s.parent);
        GameObject* o = GameObject::Create(s.name, under);
        // Only the position is set. Clips give angles relative to an unrotated rest pose, so a
        // rest rotation added here would be lost on every bone they animate.
        o->transform()->SetLocalPosition(s.offset * scale);
        rig.*kFields[i] = o->transform();
    }
    // Has to follow the loop, since the avatar is collected from the fields it fills. A controller
    // passed in is used unchanged, so its hip positions must already suit this height.
    if (options.addAnimator) {
        rig.animator = rig.root->AddComponent<Animator>();
        rig.animator->SetAvatar(rig.avatar());
        rig.animator->SetController(options.controller ? options.controller
                                                       : MakeHumanoidRiderController(rig.height));
    }
    return rig;
}

}  // namespace engine
