#pragma once
// The four player bikes as templates built in code: body, wheels on sphere-cast suspension,
// swing arm, fork, exhaust and nitro flames, headlight, crown marks and four paint slots, with
// each bike's designer tunings. Bike 0 is the starter; 1 to 3 are faster, stronger and lighter
// in the air, in the order of the garage bars.
#include <array>
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/bike/rider_templates.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class Wheel;

struct BikeTuning {
    std::string name;
    float mass;
    float motortorque;
    float braketorque;  // negative: opposes travel towards −Z
    float brakeDrag, brakeDragRate;
    float maxVelocityMagnitude;
    float pushup_multiplier;
    float in_Air_downward_force;
    float nos_boost;
    float nos_max_amount;
    float nos_max_velocity;
    float spring;
    float damper;
    std::array<engine::Color, 4> paints;
};

inline constexpr int kBikeCount = 4;

// Tunings of bike 0..3; throws std::out_of_range for another index.
const BikeTuning& BikeTuningOf(int bike);

// Builds bike `bike` facing +Z at the origin (levels turn it 180° to face −Z), with the paint
// `paint` (0..3) and its three riders, rider 0 in the outfit `outfit` (0..4). The root carries
// the Rigidbody, BikeController and _Input; its wheels are children named "front wheel" and
// "rear wheel".
engine::GameObject* BuildBike(int bike, int paint, engine::Transform* parent = nullptr,
                              int outfit = 0);

// The parts of a bike every rider's machine shares: the body (rigid body, hull, crash hull
// disabled), frame, wheels on their suspension, swing arm, exhaust and nitro flames, headlight,
// crown mark and the grips and pegs a rider reaches for. The controller wires them up.
struct BikeModel {
    engine::GameObject* root = nullptr;
    engine::BoxCollider* crashBox = nullptr;
    Wheel* rear = nullptr;
    Wheel* front = nullptr;
    engine::Transform* rear_fork = nullptr;
    engine::Transform* rear_fork_target = nullptr;
    engine::ParticleSystem* exhaust = nullptr;
    engine::ParticleSystem* exhaustIdle = nullptr;
    engine::ParticleSystem* nitro = nullptr;
    engine::GameObject* light = nullptr;
    engine::GameObject* crown = nullptr;
    RiderGrips grips;
};

// Builds the shared parts of a bike with the tunings `t` (mass, springs) painted `paint`,
// facing +Z at the origin, its root named and tagged as given. `addControls` runs on the root
// once the body exists and before the parts: the controller and its control state go there, so
// every bike's behaviours run in the same order.
BikeModel BuildBikeModel(const BikeTuning& t, engine::Color paint, engine::Transform* parent,
                         const std::string& name, const std::string& tag,
                         const std::function<void(engine::GameObject&)>& addControls);

// Whether the record owns bike `bike`.
bool BikeOwned(int bike);
// The bike the player rides: the selected one when it is owned, else the first owned bike (a
// reset takes bikes back but leaves the selection), else bike 0.
int ChosenBike();
// The paint the player chose in the garage for `bike` (0 when the record has none, a bad one or
// one the bike does not own).
int ChosenPaint(int bike);
// The bike the player rides (ChosenBike), in its chosen paint, its first rider in the chosen
// outfit (ChosenOutfit).
engine::GameObject* BuildChosenBike(engine::Transform* parent = nullptr);

}  // namespace game
