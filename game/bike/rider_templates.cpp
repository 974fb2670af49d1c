#include "game/bike/rider_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/humanoid_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/interpolated_motion.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/texture_painter.h"
#include "game/bike/rider_ik.h"
#include "game/level/triggers.h"
#include "game/progress/prefrences_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

namespace {

constexpr float kHeight = 1.6f;
// Where the hips sit on the bike (bike-local): on the seat, a little behind the tank.
constexpr Vector3 kSeat{0, 1.1f, -0.2f};

enum class Helmet {
    round,      // a full-face bubble with a dark visor
    block,      // a square shell with a chin bar, a visor slit and a crest
    motocross,  // a narrow shell with a peak, a long chin guard and goggles
};

// What tells the characters apart at a glance: build (how thick the limbs and body are drawn,
// and the pads a heavy rider wears), helmet shape and colours. Only what is drawn changes.
struct Look {
    const char* name;
    float build;  // limb and body thickness, 1 = the standard rider
    Helmet helmet;
    Color suit, torso, trim, shell, accent;
    bool pads;  // shoulder and knee pads in the accent colour
};
const Look kLooks[kRiderCount] = {
    // Character 0's torso and shell are white: its outfit's pictures give them their colours.
    {"ACE", 1.0f, Helmet::round, Color::FromBytes(52, 56, 68), Color::white(),
     Color::FromBytes(24, 24, 28), Color::white(), Color::FromBytes(20, 22, 30), false},
    {"BRUTE", 1.3f, Helmet::block, Color::FromBytes(36, 36, 40), Color::FromBytes(36, 36, 40),
     Color::FromBytes(250, 150, 20), Color::FromBytes(250, 150, 20), Color::FromBytes(250, 150, 20),
     true},
    {"FLASH", 0.78f, Helmet::motocross, Color::FromBytes(232, 234, 238),
     Color::FromBytes(20, 165, 150), Color::FromBytes(16, 110, 104),
     Color::FromBytes(245, 245, 245), Color::FromBytes(20, 165, 150), false},
};

const char* const kOutfitNames[kOutfitCount] = {"CLASSIC", "RACER", "JUNGLE", "INFERNO", "CANDY"};

std::shared_ptr<engine::Material> Mat(Color c) {
    return std::make_shared<engine::Material>(c);
}

void Piece(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
           std::shared_ptr<engine::Material> m, Vector3 at, Vector3 euler = Vector3::zero()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(m));
}

// A box from a bone's joint to the next joint down the limb, drawn on the bone.
void Segment(Transform* bone, Vector3 toNext, float thickness,
             std::shared_ptr<engine::Material> m) {
    GameObject* o = GameObject::Create(bone->name() + " mesh", bone);
    o->transform()->SetLocalPosition(toNext * 0.5f);
    o->transform()->SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), toNext));
    o->AddComponent<engine::MeshRenderer>(mb::Box({thickness, toNext.magnitude(), thickness}),
                                          std::move(m));
}

// The helmet on the head bone (which faces +Z, the way the rider looks).
void BuildHelmet(Transform* head, const Look& look, std::shared_ptr<engine::Material> shell) {
    auto visor = Mat(Color::FromBytes(18, 20, 26));
    auto accent = Mat(look.accent);
    switch (look.helmet) {
        case Helmet::round:
            Piece("helmet", head, mb::Sphere(0.14f, 10, 8), shell, {0, 0.1f, 0});
            Piece("visor", head, mb::Box({0.2f, 0.08f, 0.06f}), visor, {0, 0.11f, 0.115f});
            break;
        case Helmet::block:
            Piece("helmet", head, mb::Box({0.27f, 0.27f, 0.3f}), shell, {0, 0.11f, 0});
            Piece("visor", head, mb::Box({0.22f, 0.05f, 0.04f}), visor, {0, 0.13f, 0.15f});
            Piece("chin bar", head, mb::Box({0.24f, 0.07f, 0.08f}), visor, {0, 0.0f, 0.13f});
            Piece("crest", head, mb::Box({0.05f, 0.05f, 0.32f}), visor, {0, 0.26f, 0});
            break;
        case Helmet::motocross:
            Piece("helmet", head, mb::Sphere(0.125f, 10, 8), shell, {0, 0.11f, -0.01f});
            Piece("peak", head, mb::Box({0.2f, 0.02f, 0.17f}), accent, {0, 0.21f, 0.1f},
                  {-15, 0, 0});
            Piece("chin guard", head, mb::Box({0.11f, 0.07f, 0.15f}), accent, {0, 0.02f, 0.12f},
                  {20, 0, 0});
            Piece("goggles", head, mb::Box({0.2f, 0.05f, 0.05f}), visor, {0, 0.13f, 0.11f});
            Piece("goggle strap", head, mb::Box({0.255f, 0.025f, 0.2f}), visor, {0, 0.13f, -0.01f});
            break;
    }
}

// ---- outfit pictures, 64 x 64. The helmet's sphere runs u around it and v from the bottom
// to the top; every face of a torso box takes the whole picture. ----

using engine::TexturePainter;
constexpr float kTex = 64;

std::shared_ptr<engine::Texture2D> Picture(const char* name, Color base) {
    auto t =
        std::make_shared<engine::Texture2D>(static_cast<int>(kTex), static_cast<int>(kTex), base);
    t->name = name;
    return t;
}

// A band across the picture between two heights (fractions): around the helmet.
void Band(TexturePainter& p, float from, float to, Color c) {
    p.FillRect({0, from * kTex, kTex, (to - from) * kTex}, c);
}

void Checks(TexturePainter& p, float from, float to, int across, Color a, Color b) {
    const float cell = kTex / static_cast<float>(across);
    int row = 0;
    for (float y = from * kTex; y < to * kTex - 0.5f; y += cell, ++row)
        for (int i = 0; i < across; ++i)
            p.FillRect({static_cast<float>(i) * cell, y, cell, std::min(cell, to * kTex - y)},
                       (i + row) % 2 ? a : b);
}

// Camouflage: a fixed scatter of spots in two colours (the same picture every time).
void Blotches(TexturePainter& p, Color a, Color b, unsigned seed) {
    unsigned s = 2166136261u ^ seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xffffu) / 65535.0f;
    };
    for (int i = 0; i < 24; ++i) {
        const engine::Vector2 c{next() * kTex, next() * kTex};
        p.FillCircle(c, 4 + next() * 6, i % 2 ? a : b);
    }
}

// Tongues of flame licking up from the bottom, an outer and an inner colour.
void Flames(TexturePainter& p, float height, Color outer, Color inner) {
    for (int pass = 0; pass < 2; ++pass) {
        const float h = (pass == 0 ? height : height * 0.6f) * kTex;
        std::vector<engine::Vector2> pts{{0, 0}};
        constexpr int kTongues = 5;
        const float w = kTex / kTongues;
        for (int i = 0; i < kTongues; ++i) {
            const float x0 = w * static_cast<float>(i);
            pts.push_back({x0 + w * 0.15f, h * 0.35f});
            pts.push_back({x0 + w * 0.45f, h * (i % 2 ? 0.8f : 1.0f)});
            pts.push_back({x0 + w * 0.75f, h * 0.4f});
        }
        pts.push_back({kTex, h * 0.3f});
        pts.push_back({kTex, 0});
        p.FillPolygon(pts, pass == 0 ? outer : inner);
    }
}

void Diagonals(TexturePainter& p, float width, Color c) {
    for (float x = -kTex; x < kTex * 2; x += 16)
        p.Line({x, 0}, {x + kTex, kTex}, width, c);
}

std::array<std::shared_ptr<engine::Texture2D>, 2> MakeOutfit(int outfit) {
    const Color white = Color::white(), black = Color::FromBytes(22, 22, 26);
    std::shared_ptr<engine::Texture2D> helmet, torso;
    switch (outfit) {
        case 1: {  // racer: yellow and black, with a chequered band
            const Color yellow = Color::FromBytes(250, 205, 20);
            helmet = Picture("racer helmet", yellow);
            TexturePainter h(*helmet);
            Checks(h, 0.3f, 0.55f, 8, black, white);
            torso = Picture("racer torso", black);
            TexturePainter t(*torso);
            Band(t, 0.0f, 0.22f, yellow);
            Band(t, 0.78f, 1.0f, yellow);
            Checks(t, 0.4f, 0.6f, 8, yellow, black);
            break;
        }
        case 2: {  // jungle: greens and browns in spots
            const Color olive = Color::FromBytes(90, 110, 45);
            helmet = Picture("jungle helmet", olive);
            TexturePainter h(*helmet);
            Blotches(h, Color::FromBytes(40, 62, 28), Color::FromBytes(120, 95, 55), 7);
            torso = Picture("jungle torso", olive);
            TexturePainter t(*torso);
            Blotches(t, Color::FromBytes(40, 62, 28), Color::FromBytes(120, 95, 55), 11);
            break;
        }
        case 3: {  // inferno: black and red, flames rising
            helmet = Picture("inferno helmet", black);
            TexturePainter h(*helmet);
            Flames(h, 0.75f, Color::FromBytes(240, 90, 20), Color::FromBytes(255, 210, 40));
            torso = Picture("inferno torso", Color::FromBytes(200, 25, 25));
            TexturePainter t(*torso);
            Flames(t, 0.7f, Color::FromBytes(255, 130, 20), Color::FromBytes(255, 220, 60));
            break;
        }
        case 4: {  // candy: purple and pink stripes
            const Color purple = Color::FromBytes(130, 40, 190),
                        pink = Color::FromBytes(255, 110, 200);
            helmet = Picture("candy helmet", pink);
            TexturePainter h(*helmet);
            Diagonals(h, 5, purple);
            torso = Picture("candy torso", purple);
            TexturePainter t(*torso);
            Diagonals(t, 6, pink);
            break;
        }
        default: {  // classic: a white helmet with red and blue bands, a blue suit with white
            const Color blue = Color::FromBytes(30, 75, 190), red = Color::FromBytes(225, 30, 40);
            helmet = Picture("classic helmet", white);
            TexturePainter h(*helmet);
            Band(h, 0.4f, 0.56f, red);
            Band(h, 0.6f, 0.67f, blue);
            torso = Picture("classic torso", blue);
            TexturePainter t(*torso);
            Band(t, 0.38f, 0.62f, white);
            break;
        }
    }
    helmet->Apply();
    torso->Apply();
    return {helmet, torso};
}

int OwnedChoice(int chosen, const std::vector<int>& owned) {
    auto isOwned = [&](int i) {
        return i >= 0 && i < static_cast<int>(owned.size()) &&
               owned[static_cast<std::size_t>(i)] == 1;
    };
    if (isOwned(chosen)) return chosen;
    for (int i = 0; i < static_cast<int>(owned.size()); ++i)
        if (isOwned(i)) return i;
    return 0;
}

// The crash sensor: trigger volumes over the helmet and down the rider's back, the parts a
// head-first landing or a wheelie looped over put on the ground first. The bike's solid block
// stands for bike and rider together, so the helmet's box reaches a hand's width above its top (a
// bike landing on its roof has its rider's head on the ground) and the back's a little behind its
// rear face, from the seat up: a bike that goes over backwards rests on that face with its rider
// on his back. Its lower end stays above the block's tail, which a steep wheelie may touch first.
// Narrower than the block, so a bike lying on its side holds it off the ground. It hangs from the
// rider's root, where the bike's body carries it (the seated rider's own limbs meet nothing); it
// keeps to the bike, not to the rider's lean.
void AddCrashSensor(Transform* root, const Transform* bike, int layer) {
    GameObject* o = GameObject::Create("crash sensor", root);
    o->SetLayer(layer);
    o->transform()->SetPosition(bike->TransformPoint({0, 1.9f, -0.2f}));
    auto box = [&](Vector3 centreOnBike, Vector3 size) {
        auto* b = o->AddComponent<engine::BoxCollider>();
        b->SetCenter(o->transform()->InverseTransformPoint(bike->TransformPoint(centreOnBike)));
        b->SetSize(size);
        b->SetIsTrigger(true);
    };
    box({0, 1.9f, -0.2f}, {0.28f, 0.36f, 0.4f});     // the helmet
    box({0, 1.62f, -0.84f}, {0.28f, 0.46f, 0.12f});  // the back
    o->AddComponent<Triggers>();
}

}  // namespace

RiderParts BuildRider(int rider, Transform* bike, const RiderGrips& grips, int outfit) {
    RiderBuildOptions options;
    options.outfit = outfit;
    return BuildRider(rider, bike, grips, options);
}

RiderParts BuildRider(int rider, Transform* bike, const RiderGrips& grips,
                      const RiderBuildOptions& build) {
    const int outfit = build.outfit;
    const int index = rider < 0 || rider >= kRiderCount ? 0 : rider;
    const Look& look = kLooks[index];
    const int ragdollLayer = engine::LayerMask::NameToLayer("Ragdoll");
    // Limbs fall against the ground, not against the bike they came off.
    engine::Physics::IgnoreLayerCollision(ragdollLayer,
                                          engine::LayerMask::NameToLayer("Motorcycle"));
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
    rig.root->transform()->SetLocalPosition(kSeat - hipsRest);

    // What is drawn: the look's build, suit and helmet. Character 0's torso and helmet shell
    // wear the outfit's pictures over white.
    auto suit = Mat(look.suit), trim = Mat(look.trim), torso = Mat(look.torso),
         shell = Mat(look.shell), accent = Mat(look.accent);
    if (index == 0) {
        const auto& pictures = OutfitTextures(outfit);
        shell->mainTexture = pictures[0];
        torso->mainTexture = pictures[1];
    }
    const float k = look.build;
    auto off = [&](HumanBodyBones b) { return engine::HumanoidRestOffset(b, kHeight); };
    Segment(rig.hips, off(HumanBodyBones::Spine) + Vector3(0, 0.02f, 0), 0.3f * k, torso);
    Segment(rig.spine, off(HumanBodyBones::Chest), 0.28f * k, torso);
    Segment(rig.chest, off(HumanBodyBones::Neck), 0.34f * k, torso);
    BuildHelmet(rig.head, look, shell);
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
        Segment(l.bone, off(l.next), l.thickness * k, l.trimmed ? trim : suit);
    for (Transform* foot : {rig.leftFoot, rig.rightFoot}) {
        GameObject* boot = GameObject::Create("boot", foot);
        boot->transform()->SetLocalPosition({0, -0.03f, 0.06f});
        boot->AddComponent<engine::MeshRenderer>(
            mb::Box(Vector3(0.1f, 0.08f, 0.22f) * std::max(1.0f, k)), trim);
    }
    if (look.pads) {
        for (Transform* arm : {rig.leftUpperArm, rig.rightUpperArm})
            Piece("shoulder pad", arm, mb::Box({0.17f, 0.1f, 0.19f}), accent, {0, 0.02f, 0});
        for (Transform* shin : {rig.leftLowerLeg, rig.rightLowerLeg})
            Piece("knee pad", shin, mb::Box({0.17f, 0.14f, 0.12f}), accent, {0, -0.02f, 0.05f});
    }

    // The ragdoll: a body and box per limb; the hips first (it rides on the mount's hinge).
    struct Part {
        Transform* bone;
        Vector3 toNext;
        float thickness;
        Transform* parent;  // the limb it hangs from
        float mass;
    };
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
    RiderIK* ik = build.addIk ? build.addIk(*rig.root) : rig.root->AddComponent<RiderIK>();
    for (const Part& p : parts) {
        p.bone->gameObject()->SetLayer(ragdollLayer);
        auto* rb = p.bone->gameObject()->AddComponent<engine::Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetIsKinematic(true);
        auto* box = p.bone->gameObject()->AddComponent<engine::BoxCollider>();
        const float len = std::fabs(p.toNext.x) + std::fabs(p.toNext.y) + std::fabs(p.toNext.z);
        box->SetCenter(p.toNext * 0.5f);
        box->SetSize(Vector3(p.thickness, p.thickness, p.thickness) +
                     Vector3(std::fabs(p.toNext.x), std::fabs(p.toNext.y), std::fabs(p.toNext.z)) *
                         (len > 0 ? 0.8f : 0));
        box->SetIsTrigger(true);
        if (!p.parent) continue;
        // Between seated (kinematic) limbs the joints hold nothing; RiderIK takes their frames
        // again when the rider falls, so they bend from that pose.
        auto* lj = p.bone->gameObject()->AddComponent<engine::HingeJoint>();
        lj->SetConnectedBody(p.parent->GetComponent<engine::Rigidbody>());
        lj->SetUseLimits(true);
        lj->SetLimits({-70, 70});
        ik->limbJoints.emplace_back(lj);
    }

    if (build.crashSensor) AddCrashSensor(rig.root->transform(), bike, ragdollLayer);

    // The mount's hinge: about the bike's lateral axis, through the hips. The anchors sit 1.27
    // above both so the rider crouches by moving the connected anchor.
    auto* hinge = mount->AddComponent<engine::HingeJoint>();
    hinge->SetAxis(Vector3::right());
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetAnchor({0, 1.27f, 0});
    hinge->SetConnectedAnchor({0, 1.27f, 0});
    hinge->SetConnectedBody(rig.hips->GetComponent<engine::Rigidbody>());
    hinge->SetSpring({70, 12, 0});

    ik->joint = hinge;
    ik->HipBone = rig.hips;
    // The hips swing on their own body: drawn between physics steps like the bike.
    rig.hips->gameObject()->AddComponent<engine::InterpolatedMotion>();
    ik->default_pos = kSeat;
    ik->InAir_default_pos = kSeat + Vector3(0, 0.08f, 0);
    ik->front_pos = kSeat + Vector3(0, 0.02f, 0.16f);
    ik->back_pos = kSeat + Vector3(0, -0.02f, -0.14f);
    ik->leftHand = grips.leftHand;
    ik->rightHand = grips.rightHand;
    ik->leftFoot = grips.leftFoot;
    ik->rightFoot = grips.rightFoot;
    return {rig.root, mount, ik, shell, torso};
}

const char* RiderName(int rider) {
    return kLooks[rider < 0 || rider >= kRiderCount ? 0 : rider].name;
}

const char* OutfitName(int outfit) {
    return kOutfitNames[outfit < 0 || outfit >= kOutfitCount ? 0 : outfit];
}

const std::array<std::shared_ptr<engine::Texture2D>, 2>& OutfitTextures(int outfit) {
    static std::array<std::array<std::shared_ptr<engine::Texture2D>, 2>, kOutfitCount> made;
    auto& pictures =
        made[static_cast<std::size_t>(outfit < 0 || outfit >= kOutfitCount ? 0 : outfit)];
    if (!pictures[0]) pictures = MakeOutfit(outfit < 0 || outfit >= kOutfitCount ? 0 : outfit);
    return pictures;
}

int ChosenRider(const PrefrencesManager& record) {
    const RiderCustoms& r = record.riderCustoms;
    return OwnedChoice(r.selectedCharacterNumber, r.ValueOfCurrentCharacter);
}

int ChosenOutfit(const PrefrencesManager& record) {
    const RiderCustoms& r = record.riderCustoms;
    return OwnedChoice(r.selectedPresetValue, r.totalPresetsValue);
}

int ChosenRider() {
    return ChosenRider(PrefrencesManager::Shared());
}

int ChosenOutfit() {
    return ChosenOutfit(PrefrencesManager::Shared());
}

}  // namespace game
