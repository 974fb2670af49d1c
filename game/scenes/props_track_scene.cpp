/*
 * Assembles a test ride along a straight track that runs from the start towards negative z, with
 * props placed at the distances in PropsMarks. The scene builder lays the ground first, then the
 * bike, the chase camera, the surroundings and the level run, and after those the large props and
 * the small set pieces. Most set pieces pair a visible object with an invisible trigger volume
 * across the track, whose component is handed the object or animator to act on. A small key
 * behaviour, added last, starts the run and reloads the scene on R.
 */
#include "game/scenes/props_track_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/window/input.h"
#include "game/audio/sound_source.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/camera_follow.h"
#include "game/level/game_manager.h"
#include "game/level/track_pieces.h"
#include "game/progress/prefrences_manager.h"
#include "game/props/analytics_check_point_caaling.h"
#include "game/props/audience.h"
#include "game/props/disable_animation.h"
#include "game/props/enable_animation_with_bool.h"
#include "game/props/enable_disable_ui.h"
#include "game/props/environment_looks.h"
#include "game/props/generic_animation_handler.h"
#include "game/props/helping_script.h"
#include "game/props/i_move_and_rotate.h"
#include "game/props/instantiate_on_start.h"
#include "game/props/offset_change_script.h"
#include "game/props/on_a_scene_object.h"
#include "game/props/on_an_object_with_time.h"
#include "game/props/particle_sound.h"
#include "game/props/pause_un_pause_animation.h"
#include "game/props/prop_templates.h"
#include "game/sounds/game_sounds.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace mb = engine::MeshBuilders;
using M = PropsMarks;

// Makes a new material on every call, so recolouring one object, as the banner does below, leaves
// the others alone.
std::shared_ptr<engine::Material> Paint(Color c) {
    return std::make_shared<engine::Material>(c);
}

// `at` is a world position even when a parent is given, which is why the children of the arch, the
// windmill and the flag pole repeat their parent's coordinates. A null parent makes a root object.
// No collider is added, so shapes are scenery that a bike passes through.
GameObject* Shape(const char* name, engine::Transform* parent, Vector3 at,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(m));
    return o;
}

GameObject* Volume(const char* name, float z, float depth = 3) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({0, 2, z});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({kTrackWidth + 1, 4, depth});
    box->SetIsTrigger(true);
    return o;
}

// A controller with one looping state turning its object about local X by 360° a second
// (scaled by the float "speed"), and the triggers the set pieces fire.
std::shared_ptr<engine::AnimatorController> Spinner(const char* state, Vector3 axis) {
    // `state` names the controller, the clip and the state alike, so a component that plays the
    // state by name must use the same string. `axis` selects the turn: {1, 0, 0} for the windmill
    // and the fan, {0, 1, 0} for the flag and the pad.
    auto c = std::make_shared<engine::AnimatorController>(state);
    c->AddFloat("speed", 1);
    c->AddInt("index", 0);
    c->AddTrigger("isJump");
    auto clip = std::make_shared<engine::AnimationClip>(state, engine::WrapMode::Loop);
    // With linear keys the rate is constant, and 360° is the same pose as 0°, so the loop has no
    // visible seam. The empty path targets the animator's own object.
    clip->SetLocalEulerAngles("", {{0, {0, 0, 0}}, {0.5f, axis * 180}, {1, axis * 360}},
                              engine::Interpolation::Linear);
    c->AddState(state, clip).SetSpeedParameter("speed");
    return c;
}

// Spawns the bike as a level does and takes R as a respawn at the start.
class PropsTrackKeys : public engine::Behaviour {
  public:
    engine::Ref<BikeController> bike;
    // The track has no countdown: the run starts with it.
    void Start() override {
        // The instance is looked up when the scene starts, not while it is being built, and a
        // missing manager or bike is skipped.
        if (GameManager* run = GameManager::instance.get()) run->isStart = true;
        if (BikeController* b = bike.get())
            b->Enable(kPropsTrackStart, Quaternion::Euler(0, 180, 0), false);
    }
    // R rides again from the start on the track as new: its props (the fallen bridge above all,
    // which would leave a hole) are built again with it.
    void Update() override {
        // GetKeyDown is true only in the frame the key goes down, so holding R loads the scene
        // once per press.
        if (engine::Input::GetKeyDown(engine::KeyCode::R))
            engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
    }
};

void BuildGround() {
    const Color sand = Color::FromBytes(222, 184, 120);
    // Points are pairs of z and height. The piece begins at z 12 and stops where the bridge
    // starts.
    TrackPiece("start to bridge", {{12, 0}, {M::bridgeZ, 0}}, sand, 0);
    // The gap is one unit long per plank, and the bridge is built from the same two constants, so
    // changing either moves the ground and the planks together.
    const float bridgeEnd = M::bridgeZ - M::bridgePlanks;
    // A floor 3 below the track catches what falls through the bridge. It reaches 2 units under
    // the track at both ends, so there is no open slot at the edges.
    TrackPiece("bridge dip", {{M::bridgeZ + 2, -3}, {bridgeEnd - 2, -3}},
               Color::FromBytes(170, 130, 85), 0);
    TrackPiece("after bridge", {{bridgeEnd, 0}, {M::endZ - 5, 0}}, sand, 0);
    GameObject* wall = GameObject::Create("end wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("ground"));
    // The box is 20 tall and centred at 10, so it stands on height 0. Being 2 deep, it spans endZ
    // - 3 to endZ - 5, and its far face lines up with the end of the last track piece.
    wall->transform()->SetPosition({0, 10, M::endZ - 4});
    wall->AddComponent<engine::BoxCollider>()->SetSize({kTrackWidth, 20, 2});
    wall->AddComponent<engine::MeshRenderer>(mb::Box({kTrackWidth, 20, 2}),
                                             Paint(Color::FromBytes(190, 130, 80)));
    // Cacti and rocks beside the track.
    const Color cactus = Color::FromBytes(70, 140, 70), rock = Color::FromBytes(190, 130, 80);
    // One cactus and one rock every 14 units, from z 8 down to -762. The remainders vary the
    // layout without random numbers, so it is the same on each load: x is 11, 9, 13, 8, 12, 10 and
    // then repeats, with each rock 4 units further out.
    for (int i = 0; i < 56; ++i) {
        const float z = 8.0f - static_cast<float>(i) * 14.0f;
        const float x = (i % 2 ? 8.0f : 11.0f) + static_cast<float>(i % 3);
        Shape("cactus", nullptr, {x, 1.2f, z}, mb::Cylinder(0.35f, 2.4f + (i % 4) * 0.5f, 7),
              Paint(cactus));
        Shape("rock", nullptr, {x + 4.0f, 0.3f, z - 5.0f}, mb::Sphere(0.9f + (i % 3) * 0.4f, 6, 4),
              Paint(rock))
            ->transform()
            ->SetRotation(Quaternion::Euler(10.0f * i, 30.0f * i, 0));
    }
}

// The small set pieces between the big props: a checkpoint arch that dings and gets a flag, a
// windmill that turns with the throttle, a crowd, balloons, a flag and a fan.
void BuildSetPieces(engine::AudioSource* checkpointSound) {
    // Signs at the start: scrolling arrows and a running banner.
    props::BuildArrowSign({3.6f, 0, -14});
    GameObject* banner =
        Shape("banner", nullptr, {3.4f, 4.2f, -24}, mb::Quad({8, 1}), Paint(Color::white()));
    // A quarter turn about Y lays the quad along the track instead of across it.
    banner->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* bannerMat = banner->GetComponent<engine::MeshRenderer>()->material().get();
    bannerMat->mainTexture = nullptr;
    bannerMat->color = Color::FromBytes(230, 80, 60);
    banner->AddComponent<OffsetChangeScript>();
    // Balloons that rise after 2 s and 4 s.
    auto* balloons = GameObject::Create("balloon timer")->AddComponent<OnAnObjectWithTime>();
    GameObject* red = Shape("red balloon", nullptr, {6, 6, -30}, mb::Sphere(0.8f, 10, 8),
                            Paint(Color::FromBytes(230, 50, 60)));
    GameObject* blue = Shape("blue balloon", nullptr, {7.5f, 7, -34}, mb::Sphere(0.8f, 10, 8),
                             Paint(Color::FromBytes(60, 110, 230)));
    for (GameObject* b : {red, blue}) {
        // The balloons climb 0.6 units a second. While inactive they don't move, so each starts
        // rising from the height it was placed at.
        b->AddComponent<I_MoveAndRotate>()->translationSpeed = {0, 0.6f, 0};
        b->SetActive(false);
    }
    balloons->obj = red;
    balloons->objTime = 2;
    balloons->offObj = blue;
    balloons->offObjTime = 4;

    // The checkpoint arch: a ding as the rider passes, and a flag put on it when the level
    // starts, found by name.
    GameObject* arch = GameObject::Create("checkpoint arch");
    arch->transform()->SetPosition({0, 0, -60});
    // Pillars 5 tall centred at 2.5 reach height 5, where the beam's underside begins: centred at
    // 5.2 and 0.4 thick, it covers 5.0 to 5.4.
    for (float x : {-3.0f, 3.0f})
        Shape("pillar", arch->transform(), {x, 2.5f, -60}, mb::Box({0.4f, 5, 0.4f}),
              Paint(Color::FromBytes(60, 60, 70)));
    Shape("beam", arch->transform(), {0, 5.2f, -60}, mb::Box({6.4f, 0.4f, 0.5f}),
          Paint(Color::FromBytes(230, 70, 50)));
    GameObject* ding = Volume("checkpoint ding", -60);
    ding->AddComponent<AnalyticsCheckPointCaaling>();
    // This is the same audio source the level run holds as its checkpoint sound, so the clip set
    // here serves both.
    if (checkpointSound) checkpointSound->clip = GameSounds::Get("checkpoint");
    auto* flagger = GameObject::Create("flag maker")->AddComponent<InstantiateOnStart>();
    flagger->findByName = true;
    // Must match the name given to the arch above; renaming one without the other leaves the flag
    // without its parent.
    flagger->findString = "checkpoint arch";
    // A factory instead of a ready object: nothing is made until the component calls it. It
    // captures nothing, so it stays valid after this function returns.
    flagger->instantiateObj = [] {
        // Placed under the arch as found: positions relative to it.
        GameObject* pole = GameObject::Create("flag");
        // The arch's origin is on the ground, so this is also the world height. The stick is 2
        // long and centred here, from 5.4 to 7.4, and so stands exactly on top of the beam.
        pole->transform()->SetLocalPosition({0, 6.4f, 0});
        GameObject* stick = GameObject::Create("pole", pole->transform());
        stick->AddComponent<engine::MeshRenderer>(mb::Box({0.08f, 2, 0.08f}),
                                                  Paint(Color::FromBytes(200, 200, 200)));
        GameObject* cloth = GameObject::Create("cloth", pole->transform());
        // The cloth is 1.1 wide and centred 0.6 behind the stick's middle, so it starts beside the
        // stick and hangs to one side, just below the tip.
        cloth->transform()->SetLocalPosition({0, 0.6f, -0.6f});
        cloth->AddComponent<engine::MeshRenderer>(mb::Box({0.05f, 0.7f, 1.1f}),
                                                  Paint(Color::FromBytes(250, 210, 40)));
        return pole;
    };

    // A windmill behind the fence that turns only while the rider holds the throttle nearby.
    GameObject* mill = GameObject::Create("windmill");
    mill->transform()->SetPosition({9, 0, -88});
    Shape("tower", mill->transform(), {9, 4, -88}, mb::Box({1, 8, 1}),
          Paint(Color::FromBytes(200, 190, 170)));
    GameObject* rotor = GameObject::Create("rotor", mill->transform());
    // The tower's near side is at x 8.5, so at 8.3 the thin blades turn clear of it on the side
    // facing the track.
    rotor->transform()->SetPosition({8.3f, 8, -88});
    for (int i = 0; i < 4; ++i) {
        GameObject* blade =
            Shape("blade", rotor->transform(), {8.3f, 8, -88}, mb::Box({0.1f, 3.6f, 0.5f}),
                  Paint(Color::FromBytes(240, 240, 235)));
        // Turn first, then move: the shift of 1.8 follows the blade's own up direction and is half
        // its length of 3.6, so the inner end lands on the hub. In the other order the four blades
        // would all be centred at the same point above it.
        blade->transform()->SetLocalRotation(Quaternion::Euler(90.0f * i, 0, 0));
        blade->transform()->Translate({0, 1.8f, 0});
    }
    auto* spin = rotor->AddComponent<engine::Animator>(Spinner("Spin", {1, 0, 0}));
    // Speed 0 keeps the rotor still until the volume's component changes it.
    spin->SetSpeed(0);
    // Much deeper than the other volumes, from z -65 to -105, so the windmill at -88 responds
    // along a whole stretch of track.
    GameObject* millZone = Volume("windmill volume", -85, 40);
    auto* throttle = millZone->AddComponent<PauseUnPauseAnimation>();
    throttle->anim = spin;
    throttle->timer = 0.2f;
    throttle->timerOff = 0.5f;

    // A crowd by the TNT gate, each bobbing at its own pace.
    for (int i = 0; i < 9; ++i) {
        GameObject* fan = GameObject::Create("spectator");
        // Three columns 0.9 apart, with each spectator 1.1 further along than the one before,
        // which makes slanted rows.
        fan->transform()->SetPosition({6 + (i % 3) * 0.9f, 0.9f, -150.0f - i * 1.1f});
        // The body gets the spectator's own world position because Shape doesn't take offsets. In
        // the colour, red grows by 20 per spectator and reaches 220 for the ninth; an eleventh
        // would come to 260, beyond the byte range.
        Shape("body", fan->transform(), fan->transform()->position(), mb::Capsule(0.3f, 1.7f, 8),
              Paint(Color::FromBytes(60 + 20 * i, 90 + 10 * (i % 4), 200 - 15 * i)));
        auto c = std::make_shared<engine::AnimatorController>("cheer");
        c->AddFloat("speed", 1);
        c->AddInt("index", 0);
        auto clip = std::make_shared<engine::AnimationClip>("bob", engine::WrapMode::Loop);
        // The keys hold absolute local positions, so each spectator needs a clip of its own built
        // from where it stands. One shared clip would pull the whole crowd onto a single spot.
        const Vector3 at = fan->transform()->localPosition();
        clip->SetLocalPosition("", {{0, at}, {0.3f, at + Vector3(0, 0.35f, 0)}, {0.6f, at}});
        // Raised by name at the start of each bob, so the string has to stay in step with the
        // handler on the spectator.
        clip->AddEvent(0.0f, "animationSpeedRandom");
        c->AddState("Bob", clip).SetSpeedParameter("speed");
        fan->AddComponent<engine::Animator>(c);
        // Gives 0, 1, 2 in turn, three spectators to each value.
        fan->AddComponent<audience>()->index = i % 3;
        fan->AddComponent<helpingScript>();
    }

    // A flag that waves when the rider (or an opponent bike) passes, for 2 s.
    GameObject* flagPole = Shape("flag pole", nullptr, {4, 2.5f, -205}, mb::Box({0.1f, 5, 0.1f}),
                                 Paint(Color::FromBytes(200, 200, 200)));
    GameObject* flag = Shape("waving flag", flagPole->transform(), {4, 4.5f, -205.7f},
                             mb::Box({0.05f, 0.8f, 1.3f}), Paint(Color::FromBytes(40, 160, 220)));
    auto* wave = flag->AddComponent<engine::Animator>(Spinner("Wave", {0, 1, 0}));
    // Starts disabled, otherwise the flag would already be turning before anyone reaches the
    // volume.
    wave->SetEnabled(false);
    // The volume is centred 5 units before the pole, so the flag is still ahead of the rider when
    // it is triggered.
    auto* waver = Volume("flag volume", -200)->AddComponent<GenericAnimationHandler>();
    waver->anim = wave;
    // The state name passed to Spinner for this flag; the two strings must agree.
    waver->animationName = "Wave";
    waver->checkForDisable = true;

    // A fan that spins until the rider passes it, then stops and shows its sign.
    GameObject* fanHub = Shape("fan", nullptr, {5, 3, -240}, mb::Box({0.3f, 3, 0.4f}),
                               Paint(Color::FromBytes(90, 90, 100)));
    // Unlike the flag's, this animator is left enabled, so the fan turns from the start.
    auto* fanSpin = fanHub->AddComponent<engine::Animator>(Spinner("Spin", {1, 0, 0}));
    GameObject* still = Shape("fan stopped sign", nullptr, {5, 5.3f, -240},
                              mb::Box({0.1f, 0.6f, 1.6f}), Paint(Color::FromBytes(230, 60, 60)));
    auto* stopper = Volume("fan volume", -238)->AddComponent<DisableAnimation>();
    stopper->anim = fanSpin;
    stopper->objects = still;

    // A bounce pad beside the track that jumps as the rider arrives.
    GameObject* pad = Shape("bounce pad", nullptr, {4, 0.3f, -300}, mb::Box({1.5f, 0.6f, 1.5f}),
                            Paint(Color::FromBytes(240, 200, 40)));
    auto* padAnim = pad->AddComponent<engine::Animator>(Spinner("Hop", {0, 1, 0}));
    GameObject* spring = Shape("spring", nullptr, {4, 1.2f, -300}, mb::Cylinder(0.3f, 1.2f, 8),
                               Paint(Color::FromBytes(120, 120, 130)));
    auto* hop = Volume("pad volume", -298)->AddComponent<EnableAnimationWithBool>();
    hop->anim = padAnim;
    hop->objects = spring;

    // A bridge plank that appears for the rider after the ice.
    GameObject* bridgeSign = Shape("well done sign", nullptr, {4.5f, 3, -300},
                                   mb::Box({0.1f, 1, 3}), Paint(Color::FromBytes(60, 200, 90)));
    auto* shower = Volume("sign volume", -296)->AddComponent<OnASceneObject>();
    shower->isObject = true;
    shower->onObject = bridgeSign;

    // Fireworks past the moving plank, each burst with its pop; the display goes away to watch.
    GameObject* fireworks = GameObject::Create("fireworks");
    // Tilting by -90° about X points the emitter's forward axis upwards, so the cone opens to the
    // sky.
    fireworks->transform()->SetPositionAndRotation({14, 2, M::plankZ - 200},
                                                   Quaternion::Euler(-90, 0, 0));
    auto* burst = fireworks->AddComponent<engine::ParticleSystem>();
    // No steady stream: the particles come only from the burst of 40 at 0.1 s into the 1.6 s
    // cycle.
    burst->emissionRate = 0;
    burst->duration = 1.6f;
    burst->bursts = {{0.1f, 40}};
    burst->startSpeed = 18;
    burst->startLifetime = 1.4f;
    burst->startSize = 0.5f;
    burst->startColor = Color(1, 0.8f, 0.3f, 1);
    // Each spark goes from opaque yellow to transparent pink over its life, so it fades out
    // instead of vanishing at once.
    burst->colorOverLifetime = true;
    burst->endColor = Color(1, 0.2f, 0.6f, 0);
    burst->gravityModifier = 0.6f;
    burst->shapeAngle = 35;
    burst->simulationSpace = engine::ParticleSimulationSpace::World;
    // A fixed seed makes the burst look the same on each run.
    burst->randomSeed = 77;
    AddSoundSource(fireworks, "blast", {.pitch = 1.6f, .volume = 0.4f});
    auto* pops = fireworks->AddComponent<ParticleSound>();
    pops->emitter = burst;
    pops->OnBirthSound = GameSounds::Get("blast");
    // Centred 10 units before the fireworks, so the rider enters it on the way to them.
    Volume("display off", M::plankZ - 190)->AddComponent<EnableDisableUI>()->isUIOff = true;
    // Clouds drifting overhead.
    for (int i = 0; i < 8; ++i) {
        GameObject* cloud = Shape("cloud", nullptr, {40, 28 + (i % 3) * 4.0f, -80.0f * i},
                                  mb::Sphere(6, 10, 6), Paint(Color::FromBytes(250, 250, 252)));
        cloud->transform()->SetLocalScale({1, 0.4f, 2});
        cloud->AddComponent<I_MoveAndRotate>()->translationSpeed = {0, 0, 1.5f};
    }
}

}  // namespace

void BuildPropsTrackScene() {
    BuildGround();

    GameObject* bike = BuildChosenBike();
    // Turned 180° about Y to face negative z, the way the track runs. The bike is placed before
    // the camera starts following it, so the follow begins from the start position.
    bike->transform()->SetPositionAndRotation(kPropsTrackStart, Quaternion::Euler(0, 180, 0));

    CameraFollow* follow = BuildChaseRig(400);
    follow->Enable(bike->transform());

    // Comes after the chase rig because it needs the camera's transform.
    props::BuildEnvironmentLook(props::Environment::Desert, 0, follow->cam->transform(), 20,
                                M::endZ);
    props::BuildAsteroidBelt({220, 90, -300}, 30, 110);

    // The level run, with its explosion and sounds.
    GameObject* run = GameObject::Create("level run");
    // Created before the set pieces, which are given its checkpoint sound at the end.
    auto* manager = run->AddComponent<GameManager>();
    manager->blast = props::ExplosionTemplate();
    manager->_blast_sound = AddSoundSource(run, "blast");
    manager->checkpoint_audioclip = AddSoundSource(run, "checkpoint");

    props::BuildBreakableWall({0, 0, M::wallZ});
    props::BuildPlankFence({0, 0, M::fenceZ});
    // The cast drops any fraction, while the gap in the ground uses the full value, so the
    // constant has to be a whole number for the planks to fill it.
    props::BuildPlankBridge({0, 0, M::bridgeZ}, static_cast<int>(M::bridgePlanks));
    props::BuildTntGate({0, 0, M::tntZ});
    props::BuildBarrelAndTruck({0, 0, M::truckZ}, 45);
    props::BuildRisingGate({0, 0, M::gateZ});
    props::BuildSlidingDoors({0, 0, M::doorsZ});
    props::BuildHangingIce({0, 0, M::iceZ});
    props::BuildSnowLedge({0, 0, M::snowZ});
    props::BuildFireball({0, 0, M::fireballZ});
    // Rain and lightning take the same start and length, so the storm covers one stretch of track.
    props::BuildRain({0, 0, M::stormFromZ}, M::stormLength);
    props::BuildLightning({0, 0, M::stormFromZ}, M::stormLength);
    props::BuildMovingPlank({0, 0, M::plankZ}, M::plankLength, M::plankTravel);
    BuildSetPieces(manager->checkpoint_audioclip.get());

    // Only the reference is stored here; the bike is enabled later, in the behaviour's Start, once
    // everything above has been built.
    GameObject::Create("keys")->AddComponent<PropsTrackKeys>()->bike =
        bike->GetComponent<BikeController>();
}

}  // namespace game
