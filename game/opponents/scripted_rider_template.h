#pragma once
// The scripted opponent rider as a template built in code: its own small bike (a body and two
// wheels as separate rigid bodies joined by hinges, the body carrying the finish trigger and one
// engine sound), a rider held on by a hips joint and a spine joint (the other engine sound), and
// the progress slider it puts on the riding display. Everything collides only with the ground:
// the bike's parts sit on the layer "Motorcycle", the rider's on "Ragdoll".
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct ScriptedRiderLook {
    std::string name = "RIVAL";                                    // shown on its slider
    engine::Color paint = engine::Color::FromBytes(40, 120, 230);  // bike and suit
};

inline constexpr float kScriptedWheelRadius = 0.33f;

// A rider standing with both tyres on the ground below `position` (the foot of the bike,
// between the wheels), facing −Z, under `parent`. The root carries the
// Motorcycle_Controller_AI; its children are "body", "front wheel", "rear wheel" and "rider".
engine::GameObject* BuildScriptedRider(const ScriptedRiderLook& look, engine::Vector3 position,
                                       engine::Transform* parent);

// The slider the rider shows on the riding display: a bar in its paint with the children
// "name" (a label as its first child) and "flag"; `slot` stacks it under the ones before.
engine::GameObject* BuildOpponentSlider(const ScriptedRiderLook& look, int slot);

}  // namespace game
