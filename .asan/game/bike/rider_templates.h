#pragma once
// The selectable riders as templates built in code: a humanoid rig with low-poly body parts on
// its bones, a ragdoll (a rigid body, box collider and limb joint per limb, triggers while
// riding), the animator with the rider controller, and a mount on the bike whose hinge joint
// with a spring carries the rider's hips. RiderIK ties them together.
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RiderIK;

inline constexpr int kRiderCount = 3;

struct RiderParts {
    engine::GameObject* character = nullptr;  // the rider model (charactersObject entry)
    engine::GameObject* joint = nullptr;      // its mount (hingeJoints entry)
    RiderIK* ik = nullptr;
};

// Where the IK goals sit on a bike: grips and pegs, as children of the bike root.
struct RiderGrips {
    engine::Transform* leftHand = nullptr;
    engine::Transform* rightHand = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Transform* rightFoot = nullptr;
};

// Rider `rider` (0..2) seated on `bike` (a bike root carrying a Rigidbody), reaching for `grips`.
RiderParts BuildRider(int rider, engine::Transform* bike, const RiderGrips& grips);

}  // namespace game
