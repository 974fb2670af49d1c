/*
 * Builds the objects of a level run in code: the run manager with its sounds, the rider's contact
 * body, the explosion, the ending effect and the track pieces. For the track pieces, a Make
 * function dresses an object that already exists, as the level loader needs, and most have a Build
 * function that creates the object first and then calls it. Volumes are centred on their object,
 * so ground level is half the volume's height below it. Checkpoint, can, finish and TNT set their
 * tag only on an untagged object, so a tag from the level file wins.
 */
#include "game/level/level_run_templates.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprites.h"
#include "game/audio/sound_source.h"
#include "game/level/body_trigger.h"
#include "game/level/checkpoint.h"
#include "game/level/game_manager.h"
#include "game/sounds/game_sounds.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

namespace {

// Components added inside a batch wake together once the tree is complete, so fields set after
// AddComponent are in place for Awake (as in a scene built by the loader).
struct Batch {
    // The world is kept from construction, so the batch is closed on the world it was opened on,
    // even when the function leaves early. Batches nest: BuildLevelRun holds one while
    // BuildEndingCameraEffect opens and closes its own.
    engine::World& world = engine::World::Current();
    Batch() { world.BeginBatch(); }
    ~Batch() { world.EndBatch(); }
};

// Each call makes a new material; callers that want parts to share one keep the pointer, as the
// finish gate does for its posts and checks.
std::shared_ptr<engine::Material> Mat(Color c) {
    return std::make_shared<engine::Material>(c);
}

// The same colour is set as base and as emission, and the keyword switches the emission on, so the
// part stays bright in shade.
std::shared_ptr<engine::Material> Glow(Color c) {
    auto m = Mat(c);
    m->SetColor("_EmissionColor", c);
    m->EnableKeyword("_EMISSION");
    return m;
}

// Position and rotation are local to the parent. Mesh and material are taken by value and moved
// into the renderer.
GameObject* Part(const char* name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> mat, Vector3 pos,
                 Quaternion rot = Quaternion::identity()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalRotation(rot);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

engine::BoxCollider* TriggerBox(GameObject* o, Vector3 centre, Vector3 size) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

// Each sound gets a child object of its own, so its source can be played and stopped apart from
// the others. A null clip makes a source with no sound assigned yet.
engine::AudioSource* Source(const char* name, Transform* parent, const char* clip,
                            bool loop = false) {
    return AddSoundSource(GameObject::Create(name, parent), clip, {.loop = loop});
}

// A single puff: with no steady emission and no loop, the one burst at time 0 releases all `count`
// particles. They fade from `from` to `to` and are simulated in world space, so they stay behind
// if the object moves after emitting.
engine::ParticleSystem* Burst(const char* name, Transform* parent, Color from, Color to,
                              float speed, float size, int count, float life) {
    GameObject* o = GameObject::Create(name, parent);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->emissionRate = 0;
    ps->bursts = {{0, count}};
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.4f;
    ps->startLifetime = life;
    ps->startLifetimeVariation = 0.4f;
    ps->startSpeed = speed;
    ps->startSpeedVariation = 0.5f;
    ps->startSize = size;
    ps->startSizeVariation = 0.4f;
    ps->startColor = from;
    ps->colorOverLifetime = true;
    ps->endColor = to;
    ps->drag = 1.5f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    return ps;
}

// An open tube along local Y (no caps), seen from inside and out.
std::shared_ptr<engine::Mesh> OpenTube(float radius, float length, int segments) {
    // `segments` must be positive, since the angle is divided by it. The loop runs one step past
    // the last segment, so the first pair of vertices is repeated at the full turn and closes the
    // tube: 20 segments give 21 pairs, or 42 vertices.
    auto mesh = std::make_shared<engine::Mesh>("open tube");
    std::vector<Vector3> v;
    std::vector<std::uint32_t> tri;
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float x = radius * std::cos(a), z = radius * std::sin(a);
        v.push_back({x, -length * 0.5f, z});
        v.push_back({x, length * 0.5f, z});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Even indices are the lower rim and odd ones the upper. Segment 0 uses vertices 0 to 3 as
        // triangles 0-1-2 and 1-3-2; with 20 segments the last starts at 38 and ends on the
        // closing pair 40 and 41.
        const std::uint32_t b = 2 * i;
        tri.insert(tri.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(tri);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// Assembles the run object and fills the fields the manager expects. The batch is opened first so
// that GameManager wakes only after all of them are set.
GameManager* BuildLevelRun(ObjectTemplate display) {
    Batch batch;
    GameObject* o = GameObject::Create("GameManager");
    Transform* t = o->transform();
    // The order of these first three children matters: the manager looks up its effects source as
    // child 0 and its 3D music source as child 2. A child created before or between them would
    // shift those lookups.
    engine::AudioSource* effects = Source("sound", t, nullptr);
    engine::AudioSource* music = Source("music", t, "musicGameplay", true);
    music->volume = 0.6f;
    Source("music 3D", t, nullptr);
    auto* run = o->AddComponent<GameManager>();
    run->_sound_audio_source = effects;
    run->_music_audio_source = music;
    run->offAudios = {effects, music};  // the run applies the player's sound level
    run->checkpoint_audioclip = Source("checkpoint", t, "checkpoint");
    run->_blast_sound = Source("blast", t, "blast");
    run->_nitro_sound = Source("nitro", t, "nitro", true);
    run->_bike_start_sound = Source("bike start", t, "engineIdle");
    run->_win_sound = {Source("win 1", t, "win1"), Source("win 2", t, "win2")};
    run->coin_audioclip = GameSounds::Get("coin");
    run->hitSound = GameSounds::Get("crash");
    // A function rather than a finished object, so each blast gets its own explosion.
    run->blast = [] { return BuildExplosion(); };
    // Inside a pipe the tube turns into a faint glass so the rider stays in view.
    auto glass = std::make_shared<engine::Material>(Color(0.55f, 0.8f, 1.0f, 0.25f), "pipe glass");
    glass->blendMode = engine::BlendMode::Transparent;
    // Unlit, so the faint tint looks the same whatever light falls on the pipe; double-sided,
    // because the rider is inside and both walls are in view.
    glass->lit = false;
    glass->doubleSided = true;
    run->unlitMaterialAtlas = glass;
    // Comes back inactive and is a root object of its own, not a child of the run, so the list is
    // the run's only link to it.
    GameObject* ending = BuildEndingCameraEffect();
    run->endingCamerEffectsUI = {ending};
    run->gamePlayPanel = std::move(display);
    return run;
}

// Builds the rider's trigger as a child of the bike, so it moves along with it. The box is centred
// 1.65 above the bike's origin and is 1 high, so it reaches from 1.15 to 2.15.
GameObject* BuildRiderBody(Transform* bike) {
    Batch batch;
    GameObject* body = GameObject::Create("PlayerCollider", bike);
    body->SetLayer(engine::LayerMask::NameToLayer("Motorcycle"));
    // Over the seated rider: hips to shoulders, a little wider than the bike.
    TriggerBox(body, {0, 1.65f, -0.1f}, {0.6f, 1.0f, 0.7f});
    auto* rules = body->AddComponent<BodyTrigger>();

    GameObject* fire = GameObject::Create("rider fire", body->transform());
    fire->transform()->SetLocalPosition({0, 1.4f, -0.2f});
    fire->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));  // flames rise
    auto* flames = fire->AddComponent<engine::ParticleSystem>();
    flames->startLifetime = 0.5f;
    flames->startSpeed = 2.5f;
    flames->startSpeedVariation = 0.4f;
    flames->startSize = 0.35f;
    flames->startSizeVariation = 0.5f;
    flames->startColor = Color(1.0f, 0.75f, 0.2f, 1);
    flames->colorOverLifetime = true;
    flames->endColor = Color(0.9f, 0.15f, 0.05f, 0);
    flames->endSizeMultiplier = 0.4f;
    flames->emissionRate = 60;
    flames->shapeRadius = 0.3f;
    flames->shapeAngle = 15;
    // In world space the flames trail behind a moving bike instead of travelling with it.
    flames->simulationSpace = engine::ParticleSimulationSpace::World;
    // Set while the batch is still open, so the contact rules have their fire object when they
    // wake.
    rules->fireObject = fire;
    return body;
}

// Fire and smoke start together, but the smoke is slower and lives 1.6 seconds against 0.6, so it
// lingers after the flames. Place the root before the particles are emitted, since they do not
// follow it afterwards.
GameObject* BuildExplosion() {
    Batch batch;
    GameObject* o = GameObject::Create("explosion");
    Burst("fire", o->transform(), Color(1, 0.85f, 0.3f, 1), Color(0.9f, 0.2f, 0.05f, 0), 9, 1.2f,
          90, 0.6f);
    Burst("smoke", o->transform(), Color(0.35f, 0.32f, 0.3f, 0.8f), Color(0.2f, 0.2f, 0.2f, 0), 4,
          2.0f, 40, 1.6f)
        ->gravityModifier = -0.1f;  // smoke drifts up
    return o;
}

GameObject* BuildEndingCameraEffect() {
    Batch batch;
    namespace uf = engine::ui_factory;
    engine::Canvas* canvas = uf::CreateCanvas("ending camera effect", 20);
    engine::UiImage* tint =
        uf::CreateImage(canvas->transform(), "tint", Color(1, 0.95f, 0.8f, 0.18f));
    uf::RectOf(tint->gameObject())->Stretch();
    // Neither the tint nor the bars take touches; covering the screen, they would otherwise block
    // the buttons beneath them.
    tint->raycastTarget = false;
    const Color edge(0, 0, 0, 0.45f);
    // Side 0 spans 0 to 0.12 of the height and side 1 spans 0.88 to 1. The anchors are fractions
    // of the canvas, so the bars keep their share on any screen.
    for (int side = 0; side < 2; ++side) {
        engine::UiImage* bar = uf::CreateImage(canvas->transform(), "letterbox", edge);
        bar->raycastTarget = false;
        // Film bars top and bottom: the finish seen as a cut scene.
        uf::RectOf(bar->gameObject())
            ->SetAnchors({0, side == 0 ? 0.0f : 0.88f}, {1, side == 0 ? 0.12f : 1.0f});
    }
    // Built hidden; activating the canvas object shows the tint and both bars together.
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

// Turns an object into a checkpoint: a trigger over the whole volume, a sound, and a flag whose
// animator waits to be enabled.
void MakeCheckpointFlag(GameObject* o, Vector3 volume) {
    Batch batch;
    if (o->CompareTag("Untagged")) o->SetTag("Checkpoint");
    TriggerBox(o, Vector3::zero(), volume);
    auto* cp = o->AddComponent<Checkpoint>();
    cp->audioSource = AddSoundSource(o, "checkpoint");

    // Beside the track on the far side, so the camera sees the flag behind the bike.
    const float x = 2.2f, ground = -volume.y * 0.5f;
    // With a volume 4 high, ground is -2, and the flag rises from -1 to 1.65. The flag is 0.6
    // high, so its top edge stops 0.05 below the tip of the 4-high pole. It is 0.9 wide, so the
    // -0.45 offset puts one edge at the pole.
    const Vector3 low{x, ground + 1.0f, -0.45f}, high{x, ground + 3.65f, -0.45f};
    Part("pole", o->transform(), mb::Cylinder(0.06f, 4.0f, 8), Mat(Color::FromBytes(220, 220, 225)),
         {x, ground + 2.0f, 0});
    // The clips below find these objects by path ("flag", "flag/red", "flag/green"), so renaming
    // one here breaks its animation.
    GameObject* flag = GameObject::Create("flag", o->transform());
    flag->transform()->SetLocalPosition(low);
    Part("red", flag->transform(), mb::Box({0.05f, 0.6f, 0.9f}), Mat(Color::FromBytes(220, 50, 40)),
         Vector3::zero());
    GameObject* green = Part("green", flag->transform(), mb::Box({0.05f, 0.6f, 0.9f}),
                             Glow(Color::FromBytes(60, 210, 80)), Vector3::zero());
    // Starts hidden; the raise clip swaps the two colours in its first frame.
    green->SetActive(false);
    cp->objectToChangeColor = flag;

    // Crossed: the flag turns green and runs up the pole, then waves.
    auto raise = std::make_shared<engine::AnimationClip>("raise");
    raise->SetLocalPosition("flag", {{0, low}, {0.8f, high}});
    raise->SetActive("flag/red", {{0, 0}});
    raise->SetActive("flag/green", {{0, 1}});
    auto wave = std::make_shared<engine::AnimationClip>("wave", engine::WrapMode::Loop);
    // The first and last keys are equal, so the loop repeats without a jump.
    wave->SetLocalEulerAngles("flag", {{0, {0, -12, 0}}, {0.5f, {0, 12, 0}}, {1.0f, {0, -12, 0}}});
    // Both keys hold the top position, so the flag stays up while this state plays.
    wave->SetLocalPosition("flag", {{0, high}, {1.0f, high}});
    auto controller = std::make_shared<engine::AnimatorController>("checkpoint");
    controller->AddTrigger("play");
    controller->AddState("raise", raise);
    controller->AddState("wave", wave);
    // Waving begins only when the raise clip has played to its end. If the animator were enabled
    // from the start, the flag would go up before anyone had crossed.
    controller->AddTransition("raise", "wave").ExitTime(1);
    auto* animator = o->AddComponent<engine::Animator>(controller);
    animator->SetEnabled(false);  // the contact rule starts it
}

GameObject* BuildCheckpointFlag(Transform* parent, Vector3 volume) {
    GameObject* o = GameObject::Create("checkpoint", parent);
    MakeCheckpointFlag(o, volume);
    return o;
}

// The pickup box is far larger than the can (1.6 by 2 by 1.6 against a body of 0.55 by 0.7 by
// 0.3), so a near pass collects it too.
void MakeFuelCan(GameObject* o) {
    Batch batch;
    if (o->CompareTag("Untagged")) o->SetTag("collectables");
    TriggerBox(o, Vector3::zero(), {1.6f, 2.0f, 1.6f});
    GameObject* can = GameObject::Create("can", o->transform());
    const auto red = Glow(Color::FromBytes(215, 40, 35));
    Part("body", can->transform(), mb::Box({0.55f, 0.7f, 0.3f}), red, Vector3::zero());
    Part("cap", can->transform(), mb::Cylinder(0.07f, 0.14f, 8),
         Mat(Color::FromBytes(240, 200, 40)), {0.16f, 0.42f, 0});
    Part("handle", can->transform(), mb::Box({0.3f, 0.06f, 0.1f}),
         Mat(Color::FromBytes(60, 60, 60)), {-0.08f, 0.4f, 0});
    auto spin = std::make_shared<engine::AnimationClip>("spin", engine::WrapMode::Loop);
    // One full turn in 1.5 seconds; 360 degrees looks the same as 0 and the height also returns to
    // -0.1, so the loop has no visible seam. Only the child "can" is animated, which keeps the
    // root and its trigger still.
    spin->SetLocalEulerAngles("can", {{0, {0, 0, 0}}, {0.75f, {0, 180, 0}}, {1.5f, {0, 360, 0}}});
    spin->SetLocalPosition("can",
                           {{0, {0, -0.1f, 0}}, {0.75f, {0, 0.1f, 0}}, {1.5f, {0, -0.1f, 0}}});
    auto controller = std::make_shared<engine::AnimatorController>("fuel can");
    controller->AddState("spin", spin);
    o->AddComponent<engine::Animator>(controller);
}

GameObject* BuildFuelCan(Transform* parent) {
    GameObject* o = GameObject::Create("fuel can", parent);
    MakeFuelCan(o);
    return o;
}

// Dresses the object as the finish and returns its confetti, inactive, so that the caller can keep
// it for the moment the line is crossed.
GameObject* MakeFinishGate(GameObject* o, Vector3 volume) {
    Batch batch;
    if (o->CompareTag("Untagged")) o->SetTag("Finish");
    TriggerBox(o, Vector3::zero(), volume);
    const float ground = -volume.y * 0.5f;
    const auto post = Mat(Color::FromBytes(235, 235, 240));
    // Each post is 5 high and centred 2.5 above ground, so it stands exactly on it.
    for (float x : {-2.6f, 2.6f})
        Part("post", o->transform(), mb::Box({0.25f, 5.0f, 0.25f}), post, {x, ground + 2.5f, 0});
    // A chequered banner across the top.
    const auto black = Mat(Color::FromBytes(25, 25, 28)), white = Glow(Color(0.95f, 0.95f, 0.95f));
    // Ten tiles of 0.52 make 5.2, from -2.6 to 2.6, so the banner ends on the centre lines of the
    // posts. The rows sit 5.2 and 4.8 above ground, touching each other, and the sum of row and
    // column alternates the colours: the upper row starts white, the lower one black.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 10; ++i)
            Part("check", o->transform(), mb::Box({0.52f, 0.4f, 0.12f}),
                 (i + row) % 2 ? black : white,
                 {-2.34f + 0.52f * i, ground + 5.2f - 0.4f * row, 0});

    GameObject* confetti = GameObject::Create("confetti", o->transform());
    confetti->transform()->SetLocalPosition({0, ground + 5.5f, 0});
    // Turned to shoot upwards, like the rider's flames.
    confetti->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    const Color colours[] = {Color::FromBytes(240, 60, 60), Color::FromBytes(250, 210, 40),
                             Color::FromBytes(60, 160, 240), Color::FromBytes(80, 210, 90)};
    int n = 0;
    for (Color c : colours) {
        GameObject* shot = GameObject::Create("shot " + std::to_string(n++), confetti->transform());
        auto* ps = shot->AddComponent<engine::ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.5f;
        ps->emissionRate = 0;
        // The second burst has to fall within the 0.5 second duration, as the system does not
        // loop. Each colour throws 65 pieces, 260 in all.
        ps->bursts = {{0, 40}, {0.3f, 25}};
        ps->shapeAngle = 35;
        ps->shapeRadius = 2.0f;
        ps->startSpeed = 7;
        ps->startSpeedVariation = 0.5f;
        ps->startLifetime = 2.5f;
        ps->startSize = 0.12f;
        ps->startColor = c;
        ps->gravityModifier = 0.25f;
        ps->drag = 0.8f;
        ps->simulationSpace = engine::ParticleSimulationSpace::World;
        // The counter has already moved on, so "shot 0" gets seed 18 and "shot 3" gets 21.
        // Different seeds keep the four colours from flying along the same paths.
        ps->randomSeed = 17u + static_cast<std::uint32_t>(n);
    }
    // Keeps the bursts from going off while the level loads; they play once the object is
    // activated.
    confetti->SetActive(false);
    return confetti;
}

GameObject* BuildFinishGate(Transform* parent, Vector3 volume) {
    GameObject* o = GameObject::Create("finish", parent);
    MakeFinishGate(o, volume);
    return o;
}

// Builds a tube centred on the object. The root's own tag is left alone, because the contact
// volume carries the "pipe" tag.
void MakePipe(GameObject* o, float length, float radius) {
    Batch batch;
    auto tube = Mat(Color::FromBytes(120, 125, 135));
    // The mesh has a single layer of triangles, so without this one side of the wall would be
    // invisible.
    tube->doubleSided = true;
    // The tube's renderer sits on the root, the volume below it, as the rule looks upwards. The
    // tube runs along the track (the root's Z).
    GameObject* body = GameObject::Create("tube", o->transform());
    // The mesh runs along its local Y; a quarter turn about X lays it along the track. The volume
    // is a child of the tube and turns with it, which is why its length is given as Y too.
    body->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    body->AddComponent<engine::MeshRenderer>(OpenTube(radius, length, 20), tube);
    GameObject* volume = GameObject::Create("pipe volume", body->transform());
    volume->SetTag("pipe");
    // Slightly narrower than the tube: with a radius of 2 the box is 3.6 across in a tube of 4, so
    // its faces lie inside the wall.
    TriggerBox(volume, Vector3::zero(), {radius * 1.8f, length, radius * 1.8f});
}

GameObject* BuildPipe(float length, float radius, Transform* parent) {
    GameObject* o = GameObject::Create("pipe", parent);
    MakePipe(o, length, radius);
    return o;
}

// The trigger fills the whole volume while the crate stands 1.6 to one side, so a bike sets it off
// by entering the volume, not by hitting the crate. The explosion itself is left to the contact
// rule for the "blast" tag.
void MakeTnt(GameObject* o, Vector3 volume) {
    Batch batch;
    if (o->CompareTag("Untagged")) o->SetTag("blast");
    TriggerBox(o, Vector3::zero(), volume);
    const float ground = -volume.y * 0.5f;
    Part("crate", o->transform(), mb::Box({1.0f, 1.0f, 1.0f}), Mat(Color::FromBytes(170, 40, 30)),
         {1.6f, ground + 0.5f, 0});
    // A little wider than the crate, so its sides stand out by 0.02 and do not flicker against the
    // crate's faces.
    Part("band", o->transform(), mb::Box({1.04f, 0.2f, 1.04f}),
         Glow(Color::FromBytes(250, 200, 40)), {1.6f, ground + 0.55f, 0});
}

}  // namespace game
