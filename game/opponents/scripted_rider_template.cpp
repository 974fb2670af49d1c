/*
 * Builds the scripted rider's bike, its rider and its progress slider from primitive meshes. Small
 * helpers make the pieces: Part gives a look without a collider, Body a rigid body held to the
 * track's plane, Wheel a hinged wheel and Seat a sprung joint. BuildScriptedRider places
 * everything from the foot of the bike, joins wheels and hips to the body and the torso to the
 * hips, and then hands the references to the controller on the root. The slider is made later,
 * when the function stored in AI_Slider_Template is called.
 */
#include "game/opponents/scripted_rider_template.h"

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/interpolated_motion.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/screen_look.h"
#include "game/opponents/body_trigger_ai.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/sounds/game_sounds.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;
namespace uf = engine::ui_factory;

// Facing −Z: the bike's own frame is the world turned half round the vertical.
const Quaternion kFacing = Quaternion::Euler(0, 180, 0);

// Everything of the rider's bike stays in the track's plane and pitches only.
constexpr RigidbodyConstraints kInPlane = RigidbodyConstraints::FreezePositionX |
                                          RigidbodyConstraints::FreezeRotationY |
                                          RigidbodyConstraints::FreezeRotationZ;

std::shared_ptr<engine::Material> Mat(Color c) {
    return std::make_shared<engine::Material>(c);
}

// A visible piece only: it gets a mesh and no collider, so parts can be moved or resized without
// changing how the bike rides.
GameObject* Part(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> material, Vector3 local,
                 Quaternion rotation = Quaternion::identity()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    o->transform()->SetLocalRotation(rotation);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// A rod from a to b (local to the parent).
void Rod(const char* name, Transform* parent, Vector3 a, Vector3 b, float radius,
         std::shared_ptr<engine::Material> material) {
    // The cylinder's length is the distance between the ends and it sits at their midpoint, turned
    // from upright to the rod's direction. From {0, 0, 0} to {0, 0, 2} it is 2 long and centred at
    // z = 1.
    const Vector3 d = b - a;
    Part(name, parent, mb::Cylinder(radius, d.magnitude(), 8), std::move(material), (a + b) * 0.5f,
         Quaternion::FromToRotation(Vector3::up(), d));
}

// X is across the track, so the constraints leave movement along Y and Z and turning about X,
// which is pitch for the frame and spin for a wheel.
Rigidbody* Body(GameObject* o, float mass) {
    auto* b = o->AddComponent<Rigidbody>();
    b->SetMass(mass);
    b->SetConstraints(kInPlane);
    o->AddComponent<engine::InterpolatedMotion>();
    return b;
}

engine::AudioSource* Loop(GameObject* o, const char* clip, float volume) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->clip = GameSounds::Get(clip);
    s->loop = true;
    s->volume = volume;
    return s;
}

// `at` is a world position, and `body` must already exist, because the hinge ties the wheel to it.
Rigidbody* Wheel(const char* name, Transform* root, Vector3 at, Rigidbody* body,
                 std::shared_ptr<engine::Material> tyre, std::shared_ptr<engine::Material> rim) {
    GameObject* w = GameObject::Create(name, root);
    w->SetLayer(engine::LayerMask::NameToLayer("Motorcycle"));
    w->transform()->SetPositionAndRotation(at, kFacing);
    auto* sphere = w->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(kScriptedWheelRadius);
    Rigidbody* b = Body(w, 6);
    b->SetAngularDrag(0.05f);
    const Quaternion side = Quaternion::Euler(0, 0, 90);  // the tyre's axis across the track
    Part("tyre", w->transform(), mb::Cylinder(kScriptedWheelRadius, 0.16f, 18), tyre, {}, side);
    Part("hub", w->transform(), mb::Cylinder(0.12f, 0.18f, 10), rim, {}, side);
    // A spoke, so the turning shows.
    Part("spoke", w->transform(), mb::Box({0.17f, 0.5f, 0.05f}), rim, {});
    auto* hinge = w->AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(body);
    // The axle runs along the wheel's own X, the same line the tyre's cylinder is turned to.
    hinge->SetAxis(Vector3::right());
    return b;
}

// A joint that holds `o` on `to` and pulls it towards its seat: free to shift a little in the
// plane of the track, turning not at all.
engine::ConfigurableJoint* Seat(GameObject* o, Rigidbody* to, float travel, float spring) {
    auto* j = o->AddComponent<engine::ConfigurableJoint>();
    j->SetConnectedBody(to);
    j->SetXMotion(engine::ConfigurableJointMotion::Locked);
    j->SetYMotion(engine::ConfigurableJointMotion::Limited);
    j->SetZMotion(engine::ConfigurableJointMotion::Limited);
    j->SetAngularXMotion(engine::ConfigurableJointMotion::Locked);
    j->SetAngularYMotion(engine::ConfigurableJointMotion::Locked);
    j->SetAngularZMotion(engine::ConfigurableJointMotion::Locked);
    j->SetLinearLimit({travel});
    // The second value follows the spring, so a stiffer seat is damped more: 3000 gives 240 and
    // 2500 gives 200.
    const engine::JointDrive drive{spring, spring * 0.08f};
    j->SetYDrive(drive);
    j->SetZDrive(drive);
    return j;
}

// The number of opponent sliders already on the riding display.
int SlidersShown() {
    // Without a riding display or its collectable slider the count is 0, so the next slider takes
    // the first row.
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    if (!hud || !hud->_collectable_slider) return 0;
    Transform* parent = hud->_collectable_slider->transform()->parent();
    int n = 0;
    // Opponent sliders are recognised by name, which must match the one BuildOpponentSlider gives,
    // and sought beside the collectable slider.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name() == "AI Slider") ++n;
    return n;
}

}  // namespace

GameObject* BuildScriptedRider(const ScriptedRiderLook& look, Vector3 position, Transform* parent) {
    const int motorcycle = engine::LayerMask::NameToLayer("Motorcycle");
    const int ragdoll = engine::LayerMask::NameToLayer("Ragdoll");
    GameObject* root = GameObject::Create("Scripted rider", parent);
    root->transform()->SetPositionAndRotation(position, kFacing);
    Transform* r = root->transform();
    auto* ai = root->AddComponent<Motorcycle_Controller_AI>();

    auto paint = Mat(look.paint);
    auto dark = Mat(Color::FromBytes(36, 36, 42));
    auto metal = Mat(Color::FromBytes(175, 176, 184));
    auto black = Mat(Color::FromBytes(20, 20, 22));
    auto skin = Mat(Color::FromBytes(230, 190, 150));

    // Where things sit, from the foot of the bike: forward is along the body's own +Z.
    auto at = [&](float forward, float up) { return position + kFacing * Vector3(0, up, forward); };
    // Wheel centres sit one radius up, so the tyres just touch the ground. Through kFacing,
    // forward becomes −Z: at(0.72, 0.33) is position + {0, 0.33, -0.72}.
    const float axle = kScriptedWheelRadius;

    GameObject* bodyObject = GameObject::Create("body", r);
    bodyObject->SetLayer(motorcycle);
    bodyObject->SetTag("ai");
    // Heights given on the body count from 0.78 m above the ground: a local y of -0.45 is the axle
    // height of 0.33.
    bodyObject->transform()->SetPositionAndRotation(at(0, 0.78f), kFacing);
    auto* hull = bodyObject->AddComponent<engine::BoxCollider>();
    hull->SetSize({0.3f, 0.36f, 1.05f});
    // The skid plate under the engine: a hard landing that presses the tyres into the ground
    // meets the ground with the frame before the tyres sink through it.
    GameObject* skid = GameObject::Create("skid plate", bodyObject->transform());
    skid->SetLayer(motorcycle);
    skid->SetTag("ai");
    // The plate has no rigid body of its own. Its centre is 0.28 up and it is 0.3 high, so its
    // underside clears the ground by 0.13 m, while the hull's is at 0.60.
    skid->transform()->SetLocalPosition({0, -0.5f, 0});
    skid->AddComponent<engine::BoxCollider>()->SetSize({0.26f, 0.3f, 0.6f});
    Rigidbody* body = Body(bodyObject, 45);
    body->SetAngularDrag(0.5f);
    // Lowers the centre of mass to 0.53 m above the ground, which makes the frame harder to tip
    // over.
    body->SetCenterOfMass({0, -0.25f, 0});
    Transform* b = bodyObject->transform();
    Part("frame", b, mb::Box({0.14f, 0.14f, 0.9f}), metal, {0, -0.06f, 0},
         Quaternion::Euler(-8, 0, 0));
    // Child 1 carries the bike's engine sound.
    GameObject* engineObject =
        Part("engine", b, mb::Box({0.24f, 0.26f, 0.32f}), dark, {0, -0.2f, 0.05f});
    Part("tank", b, mb::Box({0.3f, 0.2f, 0.38f}), paint, {0, 0.2f, 0.2f});
    Part("seat", b, mb::Box({0.24f, 0.08f, 0.5f}), black, {0, 0.18f, -0.26f});
    Part("rear fender", b, mb::Box({0.2f, 0.05f, 0.45f}), paint, {0, 0.14f, -0.7f},
         Quaternion::Euler(-12, 0, 0));
    Part("number plate", b, mb::Box({0.26f, 0.2f, 0.03f}), Mat(Color::white()), {0, 0.36f, 0.58f},
         Quaternion::Euler(-20, 0, 0));
    // Fork and swing arm end at the wheel centres, 0.72 ahead and 0.68 behind; move a wheel and
    // its rod's end must follow.
    for (float x : {-0.1f, 0.1f})
        Rod("fork", b, {x, 0.4f, 0.5f}, {x, axle - 0.78f, 0.72f}, 0.025f, metal);
    Rod("handlebar", b, {-0.34f, 0.48f, 0.44f}, {0.34f, 0.48f, 0.44f}, 0.02f, black);
    Rod("swing arm", b, {0, -0.2f, -0.1f}, {0, axle - 0.78f, -0.68f}, 0.04f, dark);
    // The skid plate and the frame were added before the engine, which was child 2; this swaps it
    // with the frame. Later parts are appended, so the index holds.
    engineObject->transform()->SetSiblingIndex(1);
    Loop(engineObject, "engineLow", 0.25f);

    // The body's finish sensor: a trigger over the seat.
    GameObject* sensor = GameObject::Create("body sensor", b);
    sensor->SetLayer(motorcycle);
    sensor->SetTag("ai");
    // From 0.98 to 1.78 m above the ground, over the hull; as a trigger it reports contacts
    // without pushing anything.
    sensor->transform()->SetLocalPosition({0, 0.6f, -0.1f});
    auto* sensorBox = sensor->AddComponent<engine::BoxCollider>();
    sensorBox->SetSize({0.5f, 0.8f, 0.6f});
    sensorBox->SetIsTrigger(true);
    sensor->AddComponent<BodyTrigger_AI>();

    Rigidbody* front = Wheel("front wheel", r, at(0.72f, axle), body, black, metal);
    Rigidbody* rear = Wheel("rear wheel", r, at(-0.68f, axle), body, black, metal);

    // The rider: hips on the seat, the torso on the hips; arms and legs drawn to the bar and
    // the pegs.
    GameObject* riderObject = GameObject::Create("rider", r);
    // This object has no rigid body: it groups the hips and the torso, which are simulated on
    // their own.
    riderObject->transform()->SetPositionAndRotation(at(-0.2f, 1.12f), kFacing);
    GameObject* pelvisObject = GameObject::Create("hips", riderObject->transform());
    pelvisObject->SetLayer(ragdoll);
    pelvisObject->transform()->SetPositionAndRotation(at(-0.2f, 1.12f), kFacing);
    pelvisObject->AddComponent<engine::BoxCollider>()->SetSize({0.32f, 0.22f, 0.3f});
    Rigidbody* pelvis = Body(pelvisObject, 6);
    Transform* p = pelvisObject->transform();
    Part("hips look", p, mb::Box({0.34f, 0.22f, 0.3f}), paint, {});
    for (float x : {-0.14f, 0.14f}) {
        Rod("thigh", p, {x, 0, 0.05f}, {x, -0.12f, 0.38f}, 0.065f, dark);
        Rod("shin", p, {x, -0.12f, 0.38f}, {x * 1.2f, -0.55f, 0.12f}, 0.055f, dark);
        Part("boot", p, mb::Box({0.1f, 0.1f, 0.22f}), black, {x * 1.2f, -0.57f, 0.16f});
    }
    GameObject* torsoObject = GameObject::Create("torso", riderObject->transform());
    torsoObject->SetLayer(ragdoll);
    // Leans the torso 25 degrees towards the bar. The gloves then come out about 1.30 m up and
    // 0.38 m forward, close to the handlebar at 1.26 m and 0.44 m.
    torsoObject->transform()->SetPositionAndRotation(at(-0.1f, 1.5f),
                                                     kFacing * Quaternion::Euler(25, 0, 0));
    torsoObject->AddComponent<engine::BoxCollider>()->SetSize({0.36f, 0.5f, 0.24f});
    Rigidbody* torso = Body(torsoObject, 5);
    Transform* t = torsoObject->transform();
    Part("chest", t, mb::Box({0.38f, 0.52f, 0.26f}), paint, {});
    Part("stripe", t, mb::Box({0.39f, 0.08f, 0.27f}), Mat(Color::white()), {0, 0.08f, 0});
    Part("neck", t, mb::Cylinder(0.06f, 0.1f, 8), skin, {0, 0.3f, 0});
    Part("helmet", t, mb::Sphere(0.17f, 12, 8), paint, {0, 0.46f, 0.02f});
    Part("visor", t, mb::Box({0.22f, 0.08f, 0.06f}), black, {0, 0.46f, 0.16f});
    for (float x : {-0.2f, 0.2f}) {
        Rod("upper arm", t, {x, 0.2f, 0}, {x * 1.2f, 0.0f, 0.26f}, 0.05f, paint);
        Rod("forearm", t, {x * 1.2f, 0.0f, 0.26f}, {x * 1.4f, 0.02f, 0.5f}, 0.045f, paint);
        Part("glove", t, mb::Sphere(0.06f, 8, 6), black, {x * 1.4f, 0.02f, 0.52f});
    }
    Loop(riderObject, "engineMid", 0);  // the rider's source: the accelerate sound

    ai->body = body;
    ai->frontWheel = front;
    ai->rearWheel = rear;
    ai->rider = riderObject;
    // The chain runs body, hips, torso: the torso hangs on the hips and not on the bike, so it
    // follows whatever the hips do.
    ai->hips = Seat(pelvisObject, body, 0.12f, 3000);
    ai->spine = Seat(torsoObject, pelvis, 0.1f, 2500);
    // 0.45: the wheel radius plus 0.12, so it follows a change of the radius.
    ai->AI_difference = axle + 0.12f;
    ai->speed = 40;
    ai->extraAIname = look.name;
    ai->bike_idle = Loop(bodyObject, "engineIdle", 0.5f);
    ai->bike_race = engineObject->GetComponent<engine::AudioSource>();
    ai->bike_accelerate = riderObject->GetComponent<engine::AudioSource>();
    // The lean targets stay inside the joints' travel: 0.08 of the hips' 0.12 and 0.06 of the
    // spine's 0.1. A larger lean would run into the limit.
    ai->leanBackwardTargetPosition = {0, 0, -0.08f};
    ai->leanForwardTargetPosition = {0, 0, 0.08f};
    ai->leanBackwardTargetPosition_spine = {0, 0, -0.06f};
    ai->leanForwardTargetPosition_spine = {0, 0, 0.06f};
    (void)torso;
    // Held by value, because the slider is built when the caller's `look` may be gone.
    const ScriptedRiderLook copy = look;
    // The row is counted when the slider is made and not when the rider is built, so riders
    // showing theirs in turn get rows 0, 1, 2.
    ai->AI_Slider_Template = [copy] { return BuildOpponentSlider(copy, SlidersShown()); };
    return root;
}

GameObject* BuildOpponentSlider(const ScriptedRiderLook& look, int slot) {
    // Made without a parent: hanging it on the display is left to the caller. Slot 0 sits at y =
    // -26 and slot 2 at -86.
    engine::Slider* s = uf::CreateSlider(nullptr, "AI Slider");
    GameObject* o = s->gameObject();
    // Under the player's bar, one row each, below the top bar.
    uf::RectOf(o)->Place({0, 0}, {24, -26.0f - 30.0f * static_cast<float>(slot)}, {330, 14});
    s->interactable = false;
    if (Transform* handle = s->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    if (engine::RectTransform* fill = s->fillRect.get())
        if (auto* img = fill->gameObject()->GetComponent<engine::UiImage>())
            img->color = look.paint;
    GameObject* name = uf::CreateObject("name", s->transform());
    uf::RectOf(name)->Place({1, 0.5f}, {190, 0}, {170, 30});
    look::Label(name->transform(), "Text", look.name, 22, Color::white(),
                engine::TextAnchor::MiddleLeft);
    uf::RectOf(name->transform()->GetChild(0)->gameObject())->Stretch();
    engine::UiImage* flag = uf::CreateImage(s->transform(), "flag", look.paint);
    uf::RectOf(flag->gameObject())->Place({1, 0.5f}, {20, 0}, {26, 18});
    return o;
}

}  // namespace game
