/*
 * Builds the riding humanoid's animator controller entirely from poses written as numbers. Each
 * clip function mixes a few whole-body poses with a timeline of IK weights, and MakeClip turns
 * both into curves addressed by the bone paths of the humanoid rig. MakeHumanoidRiderController
 * then puts the clips into states and connects them through the int and bool parameters. The
 * weight names written by the clips must match the float parameters registered there, and the
 * height given must be the rig's own, because hip positions are written as absolute local
 * positions.
 */
#include "engine/anim/humanoid_rider_controller.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/humanoid_rig.h"

namespace engine {
namespace {

using B = HumanBodyBones;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// A whole-body pose: Euler angles per bone (degrees, on top of the identity rest rotation) and
// how far the hips sit from their rest place (metres for a 1.75 m figure).
struct Pose {
    // Indexed by the bone's enum value. A zero entry means the bone is at rest, and MakeClip
    // relies on that to decide which bones need a curve.
    std::array<Vector3, kHumanBoneCount> euler{};
    Vector3 hips{};
    Pose& Set(B b, Vector3 e) {
        euler[static_cast<std::size_t>(b)] = e;
        return *this;
    }
    // Left and right limbs mirrored: Z (outward) and Y flip sign.
    Pose& Both(B left, B right, Vector3 leftEuler) {
        // X, the forward and backward swing, is the same on both sides. {-65, 0, -10} on the left
        // becomes {-65, 0, 10} on the right, so both arms reach ahead and both lean outward.
        Set(left, leftEuler);
        return Set(right, {leftEuler.x, -leftEuler.y, -leftEuler.z});
    }
    // The offset is kept unscaled here; MakeClip multiplies it by height / 1.75, so poses are
    // always written for the 1.75 m figure.
    Pose& Hips(Vector3 offset) {
        hips = offset;
        return *this;
    }
};

// IK weights: left foot, right foot, left hand, right hand, head.
struct Weights {
    // The clips fill this by position, so reordering the fields would silently hand weights to the
    // wrong limb.
    float leftFoot, rightFoot, leftHand, rightHand, head;
};
constexpr Weights kAllOn{1, 1, 1, 1, 1};
constexpr Weights kAllOff{0, 0, 0, 0, 0};

struct PoseKey {
    float time;
    Pose pose;
};
struct WeightKey {
    float time;
    Weights w;
};

// Seated astride, leaning into the bar: thighs forward, knees bent, arms reaching ahead.
Pose RidePose() {
    Pose p;
    p.Set(B::Spine, {25, 0, 0}).Set(B::Chest, {10, 0, 0}).Set(B::Neck, {-10, 0, 0});
    p.Set(B::Head, {-15, 0, 0});
    p.Both(B::LeftUpperArm, B::RightUpperArm, {-65, 0, -10});
    p.Both(B::LeftLowerArm, B::RightLowerArm, {-25, 0, 0});
    p.Both(B::LeftUpperLeg, B::RightUpperLeg, {-80, 0, -6});
    p.Both(B::LeftLowerLeg, B::RightLowerLeg, {100, 0, 0});
    p.Both(B::LeftFoot, B::RightFoot, {-20, 0, 0});
    return p;
}

// Standing upright, arms down: the rest pose.
Pose StandPose() {
    return Pose{};
}

// Writes one rotation curve per bone that moves, a hip position curve if the hips shift, and the
// five weight curves. Pose keys and weight keys are separate timelines and need not share times,
// but each list has to be in time order as the callers write it.
std::shared_ptr<AnimationClip> MakeClip(std::string name, WrapMode wrap,
                                        const std::vector<PoseKey>& poses,
                                        const std::vector<WeightKey>& weights, float height) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), wrap);
    const float scale = height / 1.75f;
    for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
        bool moves = false;
        for (const PoseKey& k : poses)
            moves |= !(k.pose.euler[b] == Vector3::zero());
        // One non-zero key is enough to keep the bone, and then every key is written, zeros
        // included. In stunt 3 the feet go from -20 to 0 and back, so the zero key has to be there
        // to flatten them.
        if (!moves) continue;  // stays at rest
        std::vector<Vector3Key> keys;
        for (const PoseKey& k : poses)
            keys.push_back({k.time, k.pose.euler[b]});
        clip->SetVector3Curve(HumanoidBonePath(static_cast<B>(b)), CurveProperty::LocalEulerAngles,
                              keys);
    }
    bool hipsMove = false;
    for (const PoseKey& k : poses)
        hipsMove |= !(k.pose.hips == Vector3::zero());
    if (hipsMove) {
        // The curve replaces the hips' local position, so the rest place is added to each offset.
        // HumanoidRestOffset has already scaled the rest part, which is why only the offset is
        // multiplied by scale. With stunt 1's 0.22 lift, a 1.75 m figure gets y = 0.95 + 0.22 =
        // 1.17, and a 3.5 m one 1.90 + 0.44 = 2.34.
        const Vector3 rest = HumanoidRestOffset(B::Hips, height);
        std::vector<Vector3Key> keys;
        for (const PoseKey& k : poses)
            keys.push_back({k.time, rest + k.pose.hips * scale});
        clip->SetVector3Curve(HumanoidBonePath(B::Hips), CurveProperty::LocalPosition, keys);
    }
    // Weights move in straight lines so they never leave 0..1.
    auto weightCurve = [&](const char* param, float Weights::*field) {
        // The member pointer picks one limb out of each Weights, so a single lambda serves all
        // five curves.
        std::vector<FloatKey> keys;
        for (const WeightKey& k : weights)
            keys.push_back({k.time, k.w.*field});
        clip->SetFloatCurve({}, CurveProperty::Float, param, keys, Interpolation::Linear);
    };
    weightCurve("LeftFootIk", &Weights::leftFoot);
    weightCurve("RightFootIk", &Weights::rightFoot);
    weightCurve("LeftHandIk", &Weights::leftHand);
    weightCurve("RightHandIk", &Weights::rightHand);
    weightCurve("HeadIk", &Weights::head);
    // The length is the latest key of either timeline, so neither gets cut off. An exit time of 1
    // in the controller therefore means the last key.
    float end = 0;
    for (const PoseKey& k : poses)
        end = std::max(end, k.time);
    for (const WeightKey& k : weights)
        end = std::max(end, k.time);
    clip->SetLength(end);
    return clip;
}

// A slow breath: the spine and the head each tip 2 degrees further at 1 and return at 2. The first
// and last poses are equal, so the loop has no jump.
std::shared_ptr<AnimationClip> RideClip(float h) {
    Pose breathe = RidePose();
    breathe.Set(B::Spine, {27, 0, 0}).Set(B::Head, {-13, 0, 0});
    return MakeClip("Ride", WrapMode::Loop, {{0, RidePose()}, {1, breathe}, {2, RidePose()}},
                    {{0, kAllOn}, {2, kAllOn}}, h);
}

std::shared_ptr<AnimationClip> StartClip(float h) {
    // Sits up, looks left and right waving the right hand, then takes the bar and leans in.
    auto upright = [](float headYaw, Vector3 rightArm, Vector3 rightForearm) {
        // Starting from the riding pose keeps the legs and the left arm on the mount; only the
        // trunk, head and right arm are replaced.
        Pose p = RidePose();
        p.Set(B::Spine, {5, 0, 0}).Set(B::Chest, {0, 0, 0}).Set(B::Neck, {0, 0, 0});
        p.Set(B::Head, {-5, headYaw, 0});
        // The right arm is set directly, without mirroring, so a positive Z moves it outward: 150
        // lifts it high to the side.
        p.Set(B::RightUpperArm, rightArm).Set(B::RightLowerArm, rightForearm);
        return p;
    };
    // Right hand and head weights stay 0 until 1.2, which leaves the wave and the look round to
    // the keyed pose. They then ramp up while the arm comes down: at 1.55, halfway to 1.9, the
    // hand is at 0.5 and the head at 0.4. Both reach 1 at 2.0, matching the weights with which the
    // ride clip begins.
    auto clip = MakeClip(
        "Start", WrapMode::Once,
        {{0, upright(-35, {0, 0, 150}, {0, 0, 30})},
         {0.5f, upright(0, {0, 0, 150}, {0, 0, -10})},
         {0.9f, upright(30, {0, 0, 150}, {0, 0, 30})},
         {1.3f, upright(0, {-40, 0, 40}, {-20, 0, 0})},
         {2.0f, RidePose()}},
        {{0, {1, 1, 1, 0, 0}}, {1.2f, {1, 1, 1, 0, 0}}, {1.9f, {1, 1, 1, 1, 0.8f}}, {2.0f, kAllOn}},
        h);
    // Seated now: whatever holds the figure in place may let go of it.
    clip->AddEvent(2.0f, "EnableJoint");
    return clip;
}

// Starts and ends in the riding pose with all weights at 1, so blending to and from the ride clip
// does not jump. The switch only describes the pose held in between, which limbs let go, and the
// length.
std::shared_ptr<AnimationClip> StuntClip(int n, float h) {
    const Pose ride = RidePose();
    Pose held = RidePose();
    // Begins as fully attached, and a case zeroes just the limbs it releases. Stunt 1 zeroes none,
    // so its hands and feet keep following their goals while the hips rise.
    Weights off = kAllOn;
    float length = 1.6f;
    switch (n) {
        case 1:  // stand up on the pegs
            held.Hips({0, 0.22f, -0.06f});
            held.Set(B::Spine, {10, 0, 0}).Set(B::Chest, {5, 0, 0});
            held.Both(B::LeftUpperLeg, B::RightUpperLeg, {-40, 0, -6});
            held.Both(B::LeftLowerLeg, B::RightLowerLeg, {45, 0, 0});
            held.Both(B::LeftUpperArm, B::RightUpperArm, {-55, 0, -10});
            held.Both(B::LeftLowerArm, B::RightLowerArm, {-10, 0, 0});
            break;
        case 2:  // right hand off, waving
            held.Set(B::RightUpperArm, {-20, 0, 120}).Set(B::RightLowerArm, {0, 0, 20});
            off.rightHand = 0;
            break;
        case 3:  // both feet off, spread wide
            held.Both(B::LeftUpperLeg, B::RightUpperLeg, {-60, 0, -55});
            held.Both(B::LeftLowerLeg, B::RightLowerLeg, {20, 0, 0});
            held.Both(B::LeftFoot, B::RightFoot, {0, 0, 0});
            off.leftFoot = off.rightFoot = 0;
            break;
        default:  // superman: legs thrown back, body stretched out flat
            held.Hips({0, 0.15f, -0.35f});
            // These turns all lie on X and add up along the spine: 55 + 10 - 10 (neck, kept from
            // the ride) - 45 = 10 degrees. That equals the riding pose's 25 + 10 - 10 - 15, so the
            // face stays as level as before although the trunk lies far forward.
            held.Set(B::Spine, {55, 0, 0}).Set(B::Chest, {10, 0, 0}).Set(B::Head, {-45, 0, 0});
            held.Both(B::LeftUpperLeg, B::RightUpperLeg, {75, 0, -8});
            held.Both(B::LeftLowerLeg, B::RightLowerLeg, {5, 0, 0});
            held.Both(B::LeftFoot, B::RightFoot, {30, 0, 0});
            held.Both(B::LeftUpperArm, B::RightUpperArm, {-95, 0, -8});
            held.Both(B::LeftLowerArm, B::RightLowerArm, {-5, 0, 0});
            off.leftFoot = off.rightFoot = 0;
            length = 1.8f;
            break;
    }
    Pose swing = held;  // a little life in the held pose
    // The forearm waves from 20 to -15 and back. In the other stunts the middle key equals the
    // held pose.
    if (n == 2) swing.Set(B::RightLowerArm, {0, 0, -15});
    // For a length of 1.6 the pose is held from 0.35 to 1.2 with its middle key at 0.775, and the
    // weights are down from 0.2 to 1.3. The length must stay above 0.75, or the hold would end
    // before it starts and the keys would be out of order.
    const float in = 0.35f, out = length - 0.4f;
    return MakeClip("Stunt" + std::to_string(n), WrapMode::Once,
                    {{0, ride}, {in, held}, {(in + out) / 2, swing}, {out, held}, {length, ride}},
                    {{0, kAllOn}, {0.2f, off}, {out + 0.1f, off}, {length, kAllOn}}, h);
}

// Loops a, b, a, each half taking half the length. Every case copies a into b once a is finished
// and then changes only what moves, so an angle set on a after the copy would jerk in the loop.
std::shared_ptr<AnimationClip> DefeatClip(int n, float h) {
    Pose a = RidePose(), b;
    float length = 2.0f;
    switch (n) {
        case 1:  // slumped, head hung, arms dangling
            a.Set(B::Spine, {35, 0, 0}).Set(B::Neck, {15, 0, 0}).Set(B::Head, {35, -10, 0});
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-10, 0, -5});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {-15, 0, 0});
            b = a;
            b.Set(B::Head, {35, 10, 0});
            length = 2.4f;
            break;
        case 2:  // hands on the helmet, shaking the head
            a.Set(B::Spine, {15, 0, 0}).Set(B::Head, {5, -20, 0});
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-150, 0, -45});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {-120, 0, 0});
            b = a;
            b.Set(B::Head, {5, 20, 0});
            length = 1.6f;
            break;
        default:  // shrug, palms up
            a.Set(B::Spine, {10, 0, 0}).Set(B::Head, {0, -25, 0});
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-30, 0, -35});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {-70, 0, 0});
            b = a;
            // The shoulders are at rest in a, so the shrug runs from 0 to -15 and back.
            b.Both(B::LeftShoulder, B::RightShoulder, {0, 0, -15});
            b.Set(B::Head, {0, 25, 0});
            break;
    }
    // Two equal keys hold the weights steady for the whole loop. The feet stay on their goals,
    // while hands and head are left to the keyed gestures.
    const Weights w{1, 1, 0, 0, 0};
    return MakeClip("Defeat" + std::to_string(n), WrapMode::Loop,
                    {{0, a}, {length / 2, b}, {length, a}}, {{0, w}, {length, w}}, h);
}

std::shared_ptr<AnimationClip> CelebrateClip(int n, float h) {
    // Both start as the standing rest pose, so the seated cases must load the riding pose
    // themselves.
    Pose a, b;
    float length = 1.2f;
    Weights w{1, 1, 0, 0, 0};
    switch (n) {
        case 1:  // both arms up in a V, pumping
            a = RidePose();
            a.Set(B::Head, {-20, 0, 0}).Set(B::Spine, {5, 0, 0});
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-10, 0, -155});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {0, 0, -10});
            b = a;
            b.Both(B::LeftUpperArm, B::RightUpperArm, {-10, 0, -140});
            break;
        case 2:  // right fist pump, left hand on the bar
            a = RidePose();
            a.Set(B::RightUpperArm, {-30, 0, 150}).Set(B::RightLowerArm, {0, 0, 40});
            b = a;
            b.Set(B::RightLowerArm, {0, 0, 10});
            w = {1, 1, 1, 0, 0};
            length = 1.0f;
            break;
        case 3:  // waving to the crowd
            a = RidePose();
            a.Set(B::Head, {-10, 20, 0});
            a.Set(B::RightUpperArm, {0, 0, 100}).Set(B::RightLowerArm, {0, 0, 35});
            b = a;
            b.Set(B::RightLowerArm, {0, 0, -35});
            w = {1, 1, 1, 0, 0};
            length = 1.6f;
            break;
        case 4:  // standing: jumping with both arms up
            a = StandPose();
            a.Both(B::LeftUpperArm, B::RightUpperArm, {0, 0, -160});
            a.Both(B::LeftUpperLeg, B::RightUpperLeg, {-30, 0, 0});
            a.Both(B::LeftLowerLeg, B::RightLowerLeg, {50, 0, 0});
            a.Both(B::LeftFoot, B::RightFoot, {-20, 0, 0});
            // The drop matches what the bent legs lose in height: 0.42 * (1 - cos 30) + 0.40 * (1
            // - cos 20) is about 0.08, so the ankles stay at their rest height. The foot angle -30
            // + 50 - 20 = 0 keeps the soles flat. Changing one of these numbers alone lifts or
            // sinks the feet.
            a.Hips({0, -0.08f, 0});
            b = StandPose();
            b.Both(B::LeftUpperArm, B::RightUpperArm, {0, 0, -170});
            b.Hips({0, 0.12f, 0});
            w = kAllOff;
            length = 1.0f;
            break;
        case 5:  // standing: clapping over the head
            a = StandPose();
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-150, 0, -25});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {0, 0, 30});
            b = a;
            b.Both(B::LeftLowerArm, B::RightLowerArm, {0, 0, 5});
            w = kAllOff;
            length = 0.8f;
            break;
        default:  // standing: a little dance, hips swinging
            a = StandPose();
            // The spine turns against the hips, so the chest yaws only -20 + 15 = -5 degrees while
            // the hips swing fully.
            a.Set(B::Hips, {0, -20, 0}).Set(B::Spine, {0, 15, 0});
            a.Both(B::LeftUpperArm, B::RightUpperArm, {-20, 0, -40});
            a.Both(B::LeftLowerArm, B::RightLowerArm, {-90, 0, 0});
            b = a;
            b.Set(B::Hips, {0, 20, 0}).Set(B::Spine, {0, -15, 0});
            w = kAllOff;
            length = 1.6f;
            break;
    }
    return MakeClip("Celebrate" + std::to_string(n), WrapMode::Loop,
                    {{0, a}, {length / 2, b}, {length, a}}, {{0, w}, {length, w}}, h);
}

}  // namespace

std::shared_ptr<AnimatorController> MakeHumanoidRiderController(float height) {
    // Written as a negated test so that NaN falls back to the default too, along with zero and
    // negative heights.
    if (!(height > 0)) height = 1.75f;
    auto c = std::make_shared<AnimatorController>("HumanoidRider");
    c->AddInt("stunt");
    c->AddInt("defeat");
    c->AddInt("celebrate");
    c->AddBool("playStartAnim");
    for (const char* w : {"LeftFootIk", "RightFootIk", "LeftHandIk", "RightHandIk", "HeadIk"})
        c->AddFloat(w);

    // One clip object serves "Begin", "Ride" and all the "Done" states, so they show the same
    // seated motion.
    auto ride = RideClip(height);
    c->AddState("Begin", ride);
    c->AddState("Start", StartClip(height));
    c->AddState("Ride", ride);
    // The two conditions are opposites, so one of them holds whatever the bool's value.
    c->AddTransition("Begin", "Start").When(Mode::If, "playStartAnim");
    c->AddTransition("Begin", "Ride").When(Mode::IfNot, "playStartAnim");
    c->AddTransition("Start", "Ride").ExitTime(1).Duration(0.2f);

    for (int n = 1; n <= kHumanoidStuntCount; ++n) {
        const std::string stunt = "Stunt" + std::to_string(n);
        const std::string done = stunt + "Done";
        c->AddState(stunt, StuntClip(n, height));
        // With "stunt" at 2 the path is Ride, Stunt2, Stunt2Done, and it waits there. Setting 0
        // returns to Ride; setting 3 also goes through Ride first, and only from there into
        // Stunt3.
        c->AddState(done, ride);
        const float id = static_cast<float>(n);
        c->AddTransition("Ride", stunt).When(Mode::Equals, "stunt", id).Duration(0.15f);
        c->AddTransition(stunt, "Ride").When(Mode::NotEqual, "stunt", id).Duration(0.2f);
        c->AddTransition(stunt, done).ExitTime(1).Duration(0.1f);
        c->AddTransition(done, "Ride").When(Mode::NotEqual, "stunt", id).Duration(0.2f);
    }
    for (int n = 1; n <= kHumanoidDefeatCount; ++n) {
        const std::string name = "Defeat" + std::to_string(n);
        c->AddState(name, DefeatClip(n, height));
        c->AddAnyStateTransition(name)
            .When(Mode::Equals, "defeat", static_cast<float>(n))
            .Duration(0.3f);
    }
    for (int n = 1; n <= kHumanoidCelebrateCount; ++n) {
        const std::string name = "Celebrate" + std::to_string(n);
        c->AddState(name, CelebrateClip(n, height));
        // Both conditions must hold, so any non-zero "defeat" blocks a celebration, even a number
        // that has no clip.
        c->AddAnyStateTransition(name)
            .When(Mode::Equals, "celebrate", static_cast<float>(n))
            .When(Mode::Equals, "defeat", 0)
            .Duration(0.3f);
    }
    return c;
}

}  // namespace engine
