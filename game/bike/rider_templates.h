#pragma once
// The selectable riders as templates built in code: a humanoid rig with low-poly body parts on
// its bones, a ragdoll (a rigid body, box collider and limb joint per limb, triggers while
// riding), the animator with the rider controller, and a mount on the bike whose hinge joint
// with a spring carries the rider's hips. RiderIK ties them together.
//
// The three characters share one rig, one ragdoll and one mount, so whoever rides, the bike
// handles the same: they differ only in what is drawn (build, helmet, suit). Character 0 wears
// one of five outfits, each a pair of pictures for its helmet and torso materials.
#include <array>
#include <functional>
#include <memory>

#include "engine/math/color.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
class Transform;
}  // namespace engine

namespace game {

class RiderIK;
struct PrefrencesManager;

inline constexpr int kRiderCount = 3;
inline constexpr int kOutfitCount = 5;

struct RiderParts {
    engine::GameObject* character = nullptr;  // the rider model (charactersObject entry)
    engine::GameObject* joint = nullptr;      // its mount (hingeJoints entry)
    RiderIK* ik = nullptr;
    // The materials an outfit dresses: the helmet shell and the torso (hips, belly, chest).
    std::shared_ptr<engine::Material> helmet, torso;
};

// Where the IK goals sit on a bike: grips and pegs, as children of the bike root.
struct RiderGrips {
    engine::Transform* leftHand = nullptr;
    engine::Transform* rightHand = nullptr;
    engine::Transform* leftFoot = nullptr;
    engine::Transform* rightFoot = nullptr;
};

// The display name of rider character 0..2 (another index reads as character 0).
const char* RiderName(int rider);
// The display name of outfit 0..4 (another index reads as outfit 0).
const char* OutfitName(int outfit);

// The pictures of outfit `outfit` (0..4; another index reads as 0): element 0 for the helmet,
// 1 for the torso. Made once and shared by every rider that wears them.
const std::array<std::shared_ptr<engine::Texture2D>, 2>& OutfitTextures(int outfit);

// Rider `rider` (0..2) seated on `bike` (a bike root carrying a Rigidbody), reaching for `grips`.
// Character 0 wears outfit `outfit`; the others have their own look.
RiderParts BuildRider(int rider, engine::Transform* bike, const RiderGrips& grips, int outfit = 0);

// How a rider on another bike than the player's differs: the pose behaviour it gets (a
// RiderIK or a kind of it) and whether it carries the crash sensor that crashes the player.
struct RiderBuildOptions {
    int outfit = 0;
    std::function<RiderIK*(engine::GameObject& root)> addIk;  // empty: a RiderIK
    bool crashSensor = true;
};
RiderParts BuildRider(int rider, engine::Transform* bike, const RiderGrips& grips,
                      const RiderBuildOptions& options);

// The rider character and outfit the player rides with: the record's selection when it is
// owned, else the first owned one (0 when the record owns none or has no such list). Without an
// argument they read the shared record.
int ChosenRider(const PrefrencesManager& record);
int ChosenOutfit(const PrefrencesManager& record);
int ChosenRider();
int ChosenOutfit();

}  // namespace game
