#include "game/bike/bike_templates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/interpolated_motion.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bikesound.h"
#include "game/bike/exhaust_color_management.h"
#include "game/bike/input.h"
#include "game/bike/rider_templates.h"
#include "game/bike/wheel.h"
#include "game/level/level_run_templates.h"
#include "game/progress/prefrences_manager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

namespace {

// Each bike rides differently: the starter is heavy, soft and forgiving (slow to rotate, gentle
// brakes, a short tame burn); each next one is lighter, pulls harder, turns faster in the air,
// sits on stiffer springs and burns longer and faster. Nitro's boost is the speed it adds over the
// top speed (its limit is their sum), so the normalized speed stays 0..1 under nitro too and
// the engine note and the rider's crouch keep following it. Braking (mostly the braking drag)
// stops each from top speed in about a second.
const BikeTuning kTunings[kBikeCount] = {
    {"Dune Hopper",
     95,
     950,
     -220,
     2.5f,
     5,
     16,
     7.5f,
     4,
     5,
     3,
     21,
     8000,
     800,
     {Color::FromBytes(230, 80, 40), Color::FromBytes(40, 120, 220), Color::FromBytes(250, 200, 40),
      Color::FromBytes(60, 60, 70)}},
    {"Ridge Runner",
     90,
     1050,
     -260,
     3,
     6,
     17.5f,
     8.0f,
     4,
     6,
     3.5f,
     23.5f,
     9000,
     900,
     {Color::FromBytes(40, 170, 90), Color::FromBytes(240, 240, 240), Color::FromBytes(200, 40, 60),
      Color::FromBytes(120, 60, 200)}},
    {"Canyon King",
     86,
     1150,
     -300,
     3,
     6.5f,
     19,
     8.4f,
     4.5f,
     6,
     4,
     25,
     10000,
     1000,
     {Color::FromBytes(30, 30, 35), Color::FromBytes(250, 130, 0), Color::FromBytes(0, 190, 200),
      Color::FromBytes(220, 220, 60)}},
    {"Storm Rider",
     82,
     1250,
     -340,
     3.5f,
     7,
     21,
     8.0f,
     5,
     5,
     4.5f,
     26,
     11000,
     1100,
     {Color::FromBytes(200, 20, 40), Color::FromBytes(20, 20, 20), Color::FromBytes(240, 200, 120),
      Color::FromBytes(60, 200, 255)}},
};

std::shared_ptr<engine::Material> Mat(Color c) {
    return std::make_shared<engine::Material>(c);
}

GameObject* Part(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> mat, Vector3 pos,
                 Quaternion rot = Quaternion::identity()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalRotation(rot);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

// A cylinder between two local points.
GameObject* Tube(const char* name, Transform* parent, Vector3 a, Vector3 b, float radius,
                 std::shared_ptr<engine::Material> mat) {
    Vector3 d = b - a;
    Quaternion rot = Quaternion::FromToRotation(Vector3::up(), d);
    return Part(name, parent, mb::Cylinder(radius, d.magnitude(), 8), std::move(mat),
                (a + b) * 0.5f, rot);
}

// The visible wheel: a tyre, a rim and spokes that show the spin. Its own rotation is the
// spin; the meshes sit in a child turned so their axis is X.
Transform* BuildVisualWheel(const char* name, Transform* parent, Vector3 pos, float radius,
                            std::shared_ptr<engine::Material> rim) {
    GameObject* wheel = GameObject::Create(name, parent);
    wheel->transform()->SetLocalPosition(pos);
    GameObject* axis = GameObject::Create("axis", wheel->transform());
    axis->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto tyre = Mat(Color::FromBytes(28, 28, 30));
    Part("tyre", axis->transform(), mb::Torus(radius - 0.07f, 0.07f, 18, 6), tyre, Vector3::zero());
    Part("hub", axis->transform(), mb::Cylinder(0.07f, 0.16f, 8), rim, Vector3::zero());
    for (int i = 0; i < 3; ++i)
        Part("spoke", axis->transform(), mb::Box({0.03f, 0.02f, (radius - 0.1f) * 2}), rim,
             Vector3::zero(), Quaternion::Euler(0, 60.0f * i, 0));
    return wheel->transform();
}

engine::ParticleSystem* Flame(const char* name, Transform* parent, Vector3 pos, Color color,
                              float speed, float size, float rate) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::back()));
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.35f;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startColor = color;
    ps->colorOverLifetime = true;
    ps->endColor = Color(color.r, color.g * 0.3f, color.b * 0.2f, 0);
    ps->endSizeMultiplier = 0.3f;
    ps->emissionRate = rate;
    ps->shapeAngle = 8;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    return ps;
}

// The leader's crown over the rider: a gold band with five points, each tipped with a
// gem, and a red stone at the front, readable from the side at any distance the camera keeps.
GameObject* BuildCrown(Transform* parent, Vector3 at) {
    GameObject* crown = GameObject::Create("crown", parent);
    crown->transform()->SetLocalPosition(at);
    crown->transform()->SetLocalScale(Vector3::one() * 1.6f);
    Transform* c = crown->transform();
    const auto gold = Mat(Color::FromBytes(255, 196, 40));
    auto& g = *gold;
    g.SetColor("_EmissionColor", Color::FromBytes(120, 80, 0));
    g.EnableKeyword("_EMISSION");
    const auto gem = Mat(Color::FromBytes(230, 40, 60));
    Part("band", c, mb::Cylinder(0.2f, 0.12f, 14), gold, Vector3::zero());
    for (int i = 0; i < 5; ++i) {
        const float a = 72.0f * i * engine::Mathf::Deg2Rad;
        const Vector3 p{0.17f * std::sin(a), 0.12f, 0.17f * std::cos(a)};
        Part("point", c, mb::Box({0.09f, 0.09f, 0.09f}), gold, p,
             Quaternion::Euler(0, 72.0f * i, 0) * Quaternion::Euler(45, 0, 0));
        Part("tip", c, mb::Sphere(0.03f, 6, 4), gold, p + Vector3(0, 0.08f, 0));
    }
    for (float x : {-0.2f, 0.2f})  // on both faces the side-on camera may see
        Part("stone", c, mb::Sphere(0.045f, 8, 6), gem, {x, 0.0f, 0});
    return crown;
}

}  // namespace

const BikeTuning& BikeTuningOf(int bike) {
    if (bike < 0 || bike >= kBikeCount) throw std::out_of_range("no bike " + std::to_string(bike));
    return kTunings[bike];
}

BikeModel BuildBikeModel(const BikeTuning& t, Color paintColor, Transform* parent,
                         const std::string& name, const std::string& tag,
                         const std::function<void(GameObject&)>& addControls) {
    BikeModel m;
    const int motorcycle = engine::LayerMask::NameToLayer("Motorcycle");
    GameObject* root = GameObject::Create(name, parent);
    m.root = root;
    root->SetLayer(motorcycle);
    root->SetTag(tag);
    Transform* r = root->transform();

    auto* body = root->AddComponent<engine::Rigidbody>();
    root->AddComponent<engine::InterpolatedMotion>();  // smooth at any frame rate
    body->SetMass(t.mass);
    body->SetAngularDrag(0.5f);
    // Stay in the Y–Z plane: no sideways drift, no yaw or roll.
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezeRotationY |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    auto* hull = root->AddComponent<engine::BoxCollider>();
    // Bike and rider in one block: its inertia keeps take-offs from spinning the bike faster
    // than a rider could catch; its underside clears the ground at full compression by a good
    // margin, so it does not scrape a tight loop taken at speed.
    hull->SetCenter({0, 1.375f, 0});
    hull->SetSize({0.3f, 0.95f, 1.6f});

    // What the bike lies on after a crash: the wheels' outline, from tyre to tyre and from
    // the ground to the seat, thinner than the hull so a fallen bike lies flat on its side.
    GameObject* crashHull = GameObject::Create("crash hull", r);
    crashHull->SetLayer(motorcycle);
    auto* crashBox = crashHull->AddComponent<engine::BoxCollider>();
    crashBox->SetCenter({0, 0.5f, 0.02f});
    crashBox->SetSize({0.2f, 1.0f, 2.06f});
    crashBox->SetEnabled(false);
    m.crashBox = crashBox;

    if (addControls) addControls(*root);

    auto painted = Mat(paintColor);
    auto dark = Mat(Color::FromBytes(40, 40, 46));
    auto metal = Mat(Color::FromBytes(170, 172, 180));
    auto black = Mat(Color::FromBytes(22, 22, 24));

    // Frame, tank, seat, engine, fenders.
    Part("frame", r, mb::Box({0.14f, 0.16f, 0.95f}), metal, {0, 0.82f, 0.02f},
         Quaternion::Euler(-8, 0, 0));
    Part("tank", r, mb::Box({0.3f, 0.2f, 0.38f}), painted, {0, 1.0f, 0.22f});
    Part("seat", r, mb::Box({0.24f, 0.08f, 0.55f}), black, {0, 0.98f, -0.24f});
    Part("side panel", r, mb::Box({0.32f, 0.16f, 0.34f}), painted, {0, 0.86f, -0.3f});
    Part("engine", r, mb::Box({0.24f, 0.26f, 0.32f}), dark, {0, 0.6f, 0.05f});
    Part("rear fender", r, mb::Wedge({0.2f, 0.06f, 0.45f}), painted, {0, 0.94f, -0.72f},
         Quaternion::Euler(-12, 180, 0));
    Part("front fender", r, mb::Box({0.16f, 0.04f, 0.4f}), painted, {0, 0.8f, 0.74f},
         Quaternion::Euler(10, 0, 0));
    Part("number plate", r, mb::Box({0.26f, 0.2f, 0.03f}), Mat(Color::white()), {0, 1.16f, 0.6f},
         Quaternion::Euler(-20, 0, 0));

    // Steering: fork legs from the head to the front axle, handlebar on top.
    for (float x : {-0.1f, 0.1f})
        Tube("fork", r, {x, 1.18f, 0.5f}, {x, 0.36f, 0.72f}, 0.025f, metal);
    Tube("handlebar", r, {-0.36f, 1.26f, 0.44f}, {0.36f, 1.26f, 0.44f}, 0.02f, black);
    Tube("exhaust", r, {0.16f, 0.62f, 0.1f}, {0.17f, 0.8f, -0.6f}, 0.035f, metal);

    // Wheels: anchors above the axles; the visible wheels hang from the root.
    const Vector3 rearAnchor{0, 0.75f, -0.68f}, frontAnchor{0, 0.75f, 0.72f};
    const float radius = 0.33f;
    auto makeWheel = [&](const char* name, Vector3 anchor, const char* visualName) {
        GameObject* a = GameObject::Create(name, r);
        a->SetLayer(motorcycle);
        a->transform()->SetLocalPosition(anchor);
        auto* w = a->AddComponent<Wheel>();
        w->rest_length = 0.42f;
        w->spring_travel = 0.25f;
        w->spring = t.spring;
        w->damper = t.damper;
        w->radius = radius;
        w->detectionlayer = engine::LayerMask::GetMask("ground").value;
        w->Visual_Wheel =
            BuildVisualWheel(visualName, r, anchor - Vector3(0, 0.42f, 0), radius, metal);
        return w;
    };
    m.rear = makeWheel("rear wheel", rearAnchor, "rear wheel model");
    m.front = makeWheel("front wheel", frontAnchor, "front wheel model");

    // Swing arm: pivots behind the engine and aims at the rear axle every step.
    GameObject* arm = GameObject::Create("swing arm", r);
    arm->transform()->SetLocalPosition({0, 0.58f, -0.12f});
    Part("arm", arm->transform(), mb::Box({0.2f, 0.07f, 0.6f}), dark, {0, 0, 0.3f});
    m.rear_fork = arm->transform();
    m.rear_fork_target = r->Find("rear wheel model");

    // Effects.
    m.exhaust =
        Flame("exhaust", r, {0.17f, 0.8f, -0.64f}, Color(0.6f, 0.6f, 0.62f, 0.5f), 1.5f, 0.12f, 25);
    m.exhaustIdle = Flame("exhaust idle", r, {0.17f, 0.8f, -0.64f}, Color(0.7f, 0.7f, 0.72f, 0.3f),
                          0.5f, 0.08f, 6);
    root->AddComponent<ExhaustColorManagement>()->exhaustParticle = m.exhaust;
    m.nitro = Flame("nitro flame", r, {0.0f, 0.78f, -0.78f}, Color(0.3f, 0.6f, 1.0f, 1.0f), 5.0f,
                    0.25f, 60);

    GameObject* light =
        Part("headlight", r, mb::Sphere(0.07f, 8, 6), Mat(Color(1, 1, 0.85f)), {0, 1.1f, 0.64f});
    auto& lm = *light->GetComponent<engine::MeshRenderer>()->material();
    lm.SetColor("_EmissionColor", Color(1, 0.95f, 0.7f));
    lm.EnableKeyword("_EMISSION");
    m.light = light;

    m.crown = BuildCrown(r, {0, 2.3f, 0});

    // Grips at the bar ends, pegs beside the engine: where a rider's hands and feet go.
    auto mark = [&](const char* name, Vector3 pos) {
        GameObject* o = GameObject::Create(name, r);
        o->transform()->SetLocalPosition(pos);
        return o->transform();
    };
    m.grips = {mark("left grip", {-0.3f, 1.26f, 0.44f}), mark("right grip", {0.3f, 1.26f, 0.44f}),
               mark("left peg", {-0.17f, 0.52f, -0.12f}),
               mark("right peg", {0.17f, 0.52f, -0.12f})};
    return m;
}

GameObject* BuildBike(int bike, int paint, Transform* parent, int outfit) {
    const BikeTuning& t = BikeTuningOf(bike);
    BikeController* bc = nullptr;
    const Color paintColor = t.paints[static_cast<std::size_t>(paint < 0 || paint > 3 ? 0 : paint)];
    BikeModel m =
        BuildBikeModel(t, paintColor, parent, "PlayerBike", "Player", [&](GameObject& root) {
            auto* input = root.AddComponent<_Input>();
            input->Key_Input = true;
            bc = root.AddComponent<BikeController>();
        });
    GameObject* root = m.root;
    Transform* r = root->transform();
    bc->motortorque = t.motortorque;
    bc->braketorque = t.braketorque;
    bc->brakeDrag = t.brakeDrag;
    bc->brakeDragRate = t.brakeDragRate;
    bc->maxVelocityMagnitude = t.maxVelocityMagnitude;
    bc->pushup_multiplier = t.pushup_multiplier;
    bc->in_Air_downward_force = t.in_Air_downward_force;
    bc->nos_boost = t.nos_boost;
    bc->nos_max_amount = t.nos_max_amount;
    bc->nos_max_velocity = t.nos_max_velocity;
    bc->crashColliders.push_back(m.crashBox);
    // Low on the ground: the drive alone does not lift the front, and letting go
    // of the lean brings a wheelie down, so a rider can feather it (and a stoppie) in balance.
    bc->DefaultCom = {0, 0.2f, 0};
    bc->InAirCom = {0, 0.7f, 0};
    bc->Rear_wheel = m.rear;
    bc->Front_wheel = m.front;
    bc->rear_fork = m.rear_fork;
    bc->rear_fork_target = m.rear_fork_target;
    bc->exhaust_vfx = m.exhaust;
    bc->exhaust_vfxOnIdle = m.exhaustIdle;
    bc->nos_vfx = m.nitro;
    bc->light_gameobject = m.light;
    bc->crownObject.push_back(m.crown);

    // Riders: one model per selectable rider.
    for (int i = 0; i < kRiderCount; ++i) {
        RiderParts rider = BuildRider(i, r, m.grips, outfit);
        bc->charactersObject.push_back(rider.character);
        bc->hingeJoints.push_back(rider.joint);
    }

    Bikesound::AddDefaultLoops(*root->AddComponent<Bikesound>());
    BuildRiderBody(r);  // the collider the track's tagged volumes act on

    for (int i = 0; i < 7; ++i) {
        GameObject* pose = GameObject::Create("finish pose " + std::to_string(i), r);
        bc->bikePositionAfterComplete.push_back(pose);
    }
    return root;
}

bool BikeOwned(int bike) {
    const PrefrencesManager& p = PrefrencesManager::Shared();
    return bike >= 0 && bike < static_cast<int>(p.bikeSelection.size()) &&
           p.bikeSelection[static_cast<std::size_t>(bike)].bikeNumber == 1;
}

int ChosenBike() {
    const int selected = PrefrencesManager::Shared().selectedBike.bikeNumber;
    if (selected >= 0 && selected < kBikeCount && BikeOwned(selected)) return selected;
    for (int b = 0; b < kBikeCount; ++b)
        if (BikeOwned(b)) return b;
    return 0;
}

int ChosenPaint(int bike) {
    const PrefrencesManager& p = PrefrencesManager::Shared();
    if (bike < 0 || bike >= static_cast<int>(p.bikeSelection.size())) return 0;
    const BikeSelection& s = p.bikeSelection[static_cast<std::size_t>(bike)];
    const int paint = s.lastTextureSelected;
    // A paint the bike does not own (a reset takes them back) shows as the first one.
    const bool owned = paint >= 0 && paint < static_cast<int>(s.bodyColors.size()) &&
                       s.bodyColors[static_cast<std::size_t>(paint)] == 1;
    return owned && paint < 4 ? paint : 0;
}

engine::GameObject* BuildChosenBike(engine::Transform* parent) {
    const int bike = ChosenBike();
    return BuildBike(bike, ChosenPaint(bike), parent, ChosenOutfit());
}

}  // namespace game
