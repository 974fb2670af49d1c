/*
 * Assembles a rider on a bike in one pass: a kinematic mount at the seat, a humanoid rig with
 * meshes on its bones, a ragdoll of bodies and boxes on those bones, and the hinge from mount to
 * hips. The order matters, because a joint can only connect to a body that has already been added.
 * RiderIK sits on the rig's root and receives the limb joints, the hinge, the seat poses and the
 * grips, so it can drive all of it afterwards.
 */
#include "game/bike/rider_templates.h"

#include <memory>
#include <string>

#include "engine/anim/humanoid_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/rider_ik.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

namespace {

// The rig and the rest offsets both use this height, so meshes and ragdoll boxes keep fitting the
// bones when it changes.
constexpr float kHeight = 1.6f;
// Where the hips sit on the bike (bike-local): on the seat, a little behind the tank.
constexpr Vector3 kSeat{0, 1.1f, -0.2f};

struct Look {
    Color suit, trim, helmet;
};
// Indexed by rider number, each row in the order suit, trim, helmet; another rider needs both a
// row here and a higher kRiderCount.
const Look kLooks[kRiderCount] = {
    {Color::FromBytes(30, 60, 150), Color::FromBytes(240, 240, 240), Color::FromBytes(230, 40, 40)},
    {Color::FromBytes(40, 40, 45), Color::FromBytes(250, 170, 20), Color::FromBytes(250, 170, 20)},
    {Color::FromBytes(180, 30, 60), Color::FromBytes(30, 30, 30), Color::FromBytes(245, 245, 245)},
};

std::shared_ptr<engine::Material> Mat(Color c) {
    return std::make_shared<engine::Material>(c);
}

// A box from a bone's joint to the next joint down the limb, drawn on the bone.
void Segment(Transform* bone, Vector3 toNext, float thickness,
             std::shared_ptr<engine::Material> m) {
    GameObject* o = GameObject::Create(bone->name() + " mesh", bone);
    // A box is centred on its object and long in y, so it moves half way down the limb and turns
    // its y axis along it; its ends then meet the two joints.
    o->transform()->SetLocalPosition(toNext * 0.5f);
    o->transform()->SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), toNext));
    o->AddComponent<engine::MeshRenderer>(mb::Box({thickness, toNext.magnitude(), thickness}),
                                          std::move(m));
}

}  // namespace

RiderParts BuildRider(int rider, Transform* bike, const RiderGrips& grips) {
    // An index outside the table, such as -1 or 3, falls back to rider 0, so the lookup below
    // stays in range.
    const int index = rider < 0 || rider >= kRiderCount ? 0 : rider;
    const Look& look = kLooks[index];
    const int ragdollLayer = engine::LayerMask::NameToLayer("Ragdoll");
    // Limbs fall against the ground, not against the bike they came off.
    engine::Physics::IgnoreLayerCollision(ragdollLayer,
                                          engine::LayerMask::NameToLayer("Motorcycle"));
    // Neighbouring limb boxes can overlap at their joints and would push each other apart. The
    // setting belongs to the layer pair, so it holds for the ragdolls of all riders.
    engine::Physics::IgnoreLayerCollision(ragdollLayer, ragdollLayer);

    const Vector3 hipsRest = engine::HumanoidRestOffset(HumanBodyBones::Hips, kHeight);

    // The mount: kinematic, moved and tilted by RiderIK; its hinge's settings are the seat
    // spring the hips swing on (RiderIK works it out; the body meets nothing).
    GameObject* mount = GameObject::Create("rider joint " + std::to_string(index), bike);
    mount->transform()->SetLocalPosition(kSeat);
    auto* mountBody = mount->AddComponent<engine::Rigidbody>();
    mountBody->SetIsKinematic(true);
    mountBody->SetDetectCollisions(false);

    engine::HumanoidRigOptions options;
    options.name = "rider " + std::to_string(index);
    options.height = kHeight;
    engine::HumanoidRig rig = engine::BuildHumanoidRig(bike, options);
    // Shifting the root back by the hips' rest offset puts the hips, not the root, exactly on
    // kSeat, where the mount also sits.
    rig.root->transform()->SetLocalPosition(kSeat - hipsRest);

    // One material per colour is shared by the parts that use it, so changing the suit's material
    // recolours every suit segment of this rider.
    auto suit = Mat(look.suit), trim = Mat(look.trim), helmet = Mat(look.helmet);
    auto off = [&](HumanBodyBones b) { return engine::HumanoidRestOffset(b, kHeight); };
    Segment(rig.hips, off(HumanBodyBones::Spine) + Vector3(0, 0.02f, 0), 0.3f, suit);
    Segment(rig.spine, off(HumanBodyBones::Chest), 0.28f, suit);
    Segment(rig.chest, off(HumanBodyBones::Neck), 0.34f, trim);
    GameObject* lid = GameObject::Create("helmet", rig.head);
    lid->transform()->SetLocalPosition({0, 0.1f, 0});
    lid->AddComponent<engine::MeshRenderer>(mb::Sphere(0.14f, 8, 6), helmet);
    struct Limb {
        Transform* bone;
        HumanBodyBones next;
        float thickness;
        bool trimmed;
    };
    const Limb limbs[] = {
        {rig.leftUpperArm, HumanBodyBones::LeftLowerArm, 0.09f, false},
        {rig.leftLowerArm, HumanBodyBones::LeftHand, 0.08f, true},
        {rig.rightUpperArm, HumanBodyBones::RightLowerArm, 0.09f, false},
        {rig.rightLowerArm, HumanBodyBones::RightHand, 0.08f, true},
        {rig.leftUpperLeg, HumanBodyBones::LeftLowerLeg, 0.13f, false},
        {rig.leftLowerLeg, HumanBodyBones::LeftFoot, 0.11f, true},
        {rig.rightUpperLeg, HumanBodyBones::RightLowerLeg, 0.13f, false},
        {rig.rightLowerLeg, HumanBodyBones::RightFoot, 0.11f, true},
    };
    for (const Limb& l : limbs)
        Segment(l.bone, off(l.next), l.thickness, l.trimmed ? trim : suit);
    for (Transform* foot : {rig.leftFoot, rig.rightFoot}) {
        GameObject* boot = GameObject::Create("boot", foot);
        boot->transform()->SetLocalPosition({0, -0.03f, 0.06f});
        boot->AddComponent<engine::MeshRenderer>(mb::Box({0.1f, 0.08f, 0.22f}), trim);
    }

    // The ragdoll: a body and box per limb; the hips first (it rides on the mount's hinge).
    struct Part {
        Transform* bone;
        Vector3 toNext;
        float thickness;
        Transform* parent;  // the limb it hangs from
        float mass;
    };
    // Parents come before their children, because the loop looks up the parent's Rigidbody when it
    // adds the child's joint. The spine has no body of its own, so the chest hangs straight from
    // the hips. The masses add up to 62.
    const Part parts[] = {
        {rig.hips, off(HumanBodyBones::Spine), 0.3f, nullptr, 12},
        {rig.chest, off(HumanBodyBones::Neck), 0.32f, rig.hips, 14},
        {rig.head, Vector3(0, 0.24f, 0), 0.24f, rig.chest, 5},
        {rig.leftUpperArm, off(HumanBodyBones::LeftLowerArm), 0.1f, rig.chest, 2.5f},
        {rig.leftLowerArm, off(HumanBodyBones::LeftHand), 0.09f, rig.leftUpperArm, 2},
        {rig.rightUpperArm, off(HumanBodyBones::RightLowerArm), 0.1f, rig.chest, 2.5f},
        {rig.rightLowerArm, off(HumanBodyBones::RightHand), 0.09f, rig.rightUpperArm, 2},
        {rig.leftUpperLeg, off(HumanBodyBones::LeftLowerLeg), 0.14f, rig.hips, 7},
        {rig.leftLowerLeg, off(HumanBodyBones::LeftFoot), 0.12f, rig.leftUpperLeg, 4},
        {rig.rightUpperLeg, off(HumanBodyBones::RightLowerLeg), 0.14f, rig.hips, 7},
        {rig.rightLowerLeg, off(HumanBodyBones::RightFoot), 0.12f, rig.rightUpperLeg, 4},
    };
    // Created before the loop, which appends each limb joint to it.
    auto* ik = rig.root->AddComponent<RiderIK>();
    for (const Part& p : parts) {
        p.bone->gameObject()->SetLayer(ragdollLayer);
        auto* rb = p.bone->gameObject()->AddComponent<engine::Rigidbody>();
        rb->SetMass(p.mass);
        // Kinematic bodies follow the posed bones instead of falling, and as triggers their boxes
        // do not push against anything while the rider is seated.
        rb->SetIsKinematic(true);
        auto* box = p.bone->gameObject()->AddComponent<engine::BoxCollider>();
        const float len = std::fabs(p.toNext.x) + std::fabs(p.toNext.y) + std::fabs(p.toNext.z);
        box->SetCenter(p.toNext * 0.5f);
        // The box gets the thickness on each axis plus 80% of the limb's extent on that axis. The
        // head, 0.24 long and 0.24 thick, becomes 0.24 + 0.192 = 0.432 high, so it reaches 0.096
        // past either end.
        box->SetSize(Vector3(p.thickness, p.thickness, p.thickness) +
                     Vector3(std::fabs(p.toNext.x), std::fabs(p.toNext.y), std::fabs(p.toNext.z)) *
                         (len > 0 ? 0.8f : 0));
        box->SetIsTrigger(true);
        // The hips have no parent limb; the mount's hinge below holds them.
        if (!p.parent) continue;
        // Between seated (kinematic) limbs the joints hold nothing; RiderIK takes their frames
        // again when the rider falls, so they bend from that pose.
        auto* lj = p.bone->gameObject()->AddComponent<engine::HingeJoint>();
        lj->SetConnectedBody(p.parent->GetComponent<engine::Rigidbody>());
        lj->SetUseLimits(true);
        lj->SetLimits({-70, 70});
        ik->limbJoints.emplace_back(lj);
    }

    // The mount's hinge: about the bike's lateral axis, through the hips. The anchors sit 1.27
    // above both so the rider crouches by moving the connected anchor.
    auto* hinge = mount->AddComponent<engine::HingeJoint>();
    hinge->SetAxis(Vector3::right());
    // Switched off so that the connected anchor keeps the value set here. Mount and hips share the
    // seat position, so equal anchors meet at one point, 1.1 + 1.27 = 2.37 up in bike space, and
    // the hinge starts without an offset to correct.
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetAnchor({0, 1.27f, 0});
    hinge->SetConnectedAnchor({0, 1.27f, 0});
    hinge->SetConnectedBody(rig.hips->GetComponent<engine::Rigidbody>());
    hinge->SetSpring({70, 12, 0});

    ik->joint = hinge;
    ik->HipBone = rig.hips;
    // The poses are bike-local like kSeat, and are offsets from it: in the air the hips rise to y
    // 1.18, leaning forward takes them to z -0.04, and leaning back to z -0.34. Moving kSeat moves
    // all four together.
    ik->default_pos = kSeat;
    ik->InAir_default_pos = kSeat + Vector3(0, 0.08f, 0);
    ik->front_pos = kSeat + Vector3(0, 0.02f, 0.16f);
    ik->back_pos = kSeat + Vector3(0, -0.02f, -0.14f);
    ik->leftHand = grips.leftHand;
    ik->rightHand = grips.rightHand;
    ik->leftFoot = grips.leftFoot;
    ik->rightFoot = grips.rightFoot;
    return {rig.root, mount, ik};
}

}  // namespace game
