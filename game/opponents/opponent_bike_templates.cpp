/*
 * Assembles complete rival bikes from a table of looks. BuildOpponentBike takes a look by index,
 * builds the bike model with the tuning that look names, wires the model's parts into the AI
 * controller, then adds the rider, a finish trigger and the name plate, all inside one world
 * batch. OpponentBikeTemplates wraps that in one callable per index, so a bike comes into being
 * only when its template is called.
 */
#include "game/opponents/opponent_bike_templates.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/bike/bike_templates.h"
#include "game/bike/rider_templates.h"
#include "game/bike/wheel.h"
#include "game/opponents/ai_bike_controller.h"
#include "game/opponents/ai_input.h"
#include "game/opponents/ai_rider_ik.h"
#include "game/opponents/opponent_badge.h"
#include "game/opponents/position_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;

namespace {

// Rival colours: deep, saturated paints none of the garage's bikes wear, riders in black
// suits with a helmet matching the machine. Their top speeds sit around the starter bike's, so
// a rider on it wins with a clean run and the nitro, and a better bike makes the bet safer.
const OpponentLook kLooks[kOpponentBikeCount] = {
    {"Crimson Dune Hopper", 0, 0, 17.0f, Color::FromBytes(150, 10, 40),
     Color::FromBytes(200, 20, 50), Color::FromBytes(30, 28, 34)},
    {"Violet Ridge Runner", 1, 2, 17.0f, Color::FromBytes(95, 30, 160),
     Color::FromBytes(150, 70, 230), Color::FromBytes(26, 24, 36)},
    {"Venom Canyon King", 2, 1, 17.5f, Color::FromBytes(120, 200, 20),
     Color::FromBytes(160, 230, 40), Color::FromBytes(24, 30, 22)},
    {"Midnight Storm Rider", 3, 0, 18.0f, Color::FromBytes(20, 40, 110),
     Color::FromBytes(240, 190, 30), Color::FromBytes(18, 20, 30)},
};

// Drops the texture so that the plain colour shows alone. The change is made to the material
// itself, so whatever else shares it is recoloured too; a part with no material is skipped.
void Dress(const std::shared_ptr<engine::Material>& m, Color c) {
    if (!m) return;
    m->mainTexture = nullptr;
    m->color = c;
}

}  // namespace

// The reference points into the static table, so it stays valid. An index such as -1 or
// kOpponentBikeCount throws instead of reading past the table.
const OpponentLook& OpponentLookOf(int index) {
    if (index < 0 || index >= kOpponentBikeCount)
        throw std::out_of_range("no opponent bike " + std::to_string(index));
    return kLooks[index];
}

GameObject* BuildOpponentBike(int index, engine::Vector3 position, engine::Quaternion rotation,
                              engine::Transform* parent) {
    // Looked up before the batch opens, so a bad index throws without leaving a batch unfinished.
    const OpponentLook& look = OpponentLookOf(index);
    const BikeTuning& t = BikeTuningOf(look.bike);
    engine::World& world = engine::World::Current();
    world.BeginBatch();
    AIBikeController* ai = nullptr;
    // The callback must have run by the time BuildBikeModel returns: it fills ai, which the wiring
    // below uses without a check.
    BikeModel m =
        BuildBikeModel(t, look.paint, parent, "OpponentBike", "ai", [&](GameObject& root) {
            root.AddComponent<AI_Input>();
            ai = root.AddComponent<AIBikeController>();
        });
    GameObject* root = m.root;
    engine::Transform* r = root->transform();
    r->SetPositionAndRotation(position, rotation);
    ai->input = root->GetComponent<AI_Input>();
    ai->braketorque = t.braketorque;
    // The top speed comes from the look and not from the tuning: index 0 brakes like bike 0 but
    // gets 17 here.
    ai->maxVelocityMagnitude = look.topSpeed;
    ai->pushup_multiplier = t.pushup_multiplier;
    ai->in_Air_downward_force = t.in_Air_downward_force;
    ai->DefaultCom = {0, 0.2f, 0};
    ai->InAirCom = {0, 0.7f, 0};
    ai->Rear_wheel = m.rear;
    ai->Front_wheel = m.front;
    ai->rear_fork = m.rear_fork;
    ai->rear_fork_target = m.rear_fork_target;
    ai->exhaust_vfxOnIdle = m.exhaustIdle;
    ai->crownObject = m.crown;
    m.light->SetActive(false);

    RiderBuildOptions options;
    options.crashSensor = false;  // the opponent never crashes
    // Captures the pointer by value, which works because ai is already set at this point.
    options.addIk = [ai](GameObject& rider) -> RiderIK* {
        auto* ik = rider.AddComponent<AiRiderIK>();
        ik->aiBike = ai;
        return ik;
    };
    RiderParts rider = BuildRider(look.rider, r, m.grips, options);
    Dress(rider.helmet, look.helmet);
    Dress(rider.torso, look.suit);

    // The volume that tells the PositionManager the opponent reached the finish.
    GameObject* standing = GameObject::Create("position", r);
    standing->SetLayer(engine::LayerMask::NameToLayer("Motorcycle"));
    auto* box = standing->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 1.0f, 0});
    // Centred at height 1.0 and 1.2 tall, the box spans 0.4 to 1.6 above the root and 0.8 to
    // either side along z. As a trigger it reports overlaps without pushing anything.
    box->SetSize({0.4f, 1.2f, 1.6f});
    box->SetIsTrigger(true);
    standing->AddComponent<PositionManager>()->controller = ai;

    BuildOpponentBadge(*ai);

    world.EndBatch();
    return root;
}

std::vector<BikeTemplate> OpponentBikeTemplates() {
    std::vector<BikeTemplate> templates;
    for (int i = 0; i < kOpponentBikeCount; ++i)
        templates.push_back([i](engine::Vector3 position, engine::Quaternion rotation) {
            return BuildOpponentBike(i, position, rotation);
        });
    return templates;
}

}  // namespace game
