#include "game/scenes/test_track_scene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/window/input.h"
#include "game/bike/add_force_to_player.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/camera_follow.h"
#include "game/bike/camera_trigger.h"
#include "game/bike/fake_nitorus_easy_mode.h"
#include "game/bike/right_movemnt_setting.h"
#include "game/bike/rigid_body_manager_tamsk.h"
#include "game/bike/slow_motion_effect.h"
#include "game/level/game_manager.h"
#include "game/level/level_run_templates.h"
#include "game/level/level_screens.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/track_pieces.h"
#include "game/progress/prefrences_manager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

// Moves a kinematic platform up and down; bikes on it ride along ("groundMoveable").
class PlatformMover : public engine::Behaviour {
  public:
    Vector3 origin;
    float amplitude = 1.2f;
    float period = 4.0f;
    void Start() override { origin = transform()->position(); }
    void FixedUpdate() override {
        float t = engine::Time::time() * 6.2831853f / period;
        if (auto* rb = GetComponent<engine::Rigidbody>())
            rb->MovePosition(origin + Vector3(0, amplitude * std::sin(t), 0));
    }
};

// The test track's own keys: C crashes the bike, R respawns it at the start. Riding keys reach
// the bike through the binding table and the display's buttons.
class TestTrackKeys : public engine::Behaviour {
  public:
    engine::Ref<BikeController> bike;
    // Spawn as a level would: rider seated, camera on the bike. The track has no countdown of
    // its own, so the run starts with it unless a display plays the start sequence.
    void Start() override {
        if (GameManager* run = GameManager::instance.get();
            run && !NewGamePlayPanel::instanceGamePlay)
            run->isStart = true;
        if (BikeController* b = bike.get())
            b->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    }
    void Update() override {
        using engine::Input;
        using K = engine::KeyCode;
        BikeController* b = bike.get();
        if (!b) return;
        if (Input::GetKeyDown(K::C)) b->Death();
        if (Input::GetKeyDown(K::R))
            b->Enable(kTestTrackStart, Quaternion::Euler(0, 180, 0), false);
    }
};

// The track ridden as a level: F crosses a finish (the complete screen 4 s later), X ends the
// run as a third crash declined would (the failed screen). Scripts reach them with "key F".
class TestTrackRunKeys : public engine::Behaviour {
  public:
    void Update() override {
        using engine::Input;
        GameManager* run = GameManager::instance.get();
        if (!run || run->isWin || run->isDead) return;
        if (Input::GetKeyDown(engine::KeyCode::F)) {
            run->isWin = true;
            HideDisplay();
            Invoke(&TestTrackRunKeys::ShowComplete, 4.0f);
        } else if (Input::GetKeyDown(engine::KeyCode::X)) {
            run->isDead = true;
            HideDisplay();
            if (run->failPanel) run->failPanel();
        }
    }
    void ShowComplete() {
        if (GameManager* run = GameManager::instance.get(); run && run->completePanel)
            run->completePanel();
    }

  private:
    static void HideDisplay() {
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            if (engine::GameObject* h = hud->_HUD.get()) h->SetActive(false);
    }
};

// A trigger volume standing on the track at `z`, marked by a flat coloured patch on the
// surface so the rider sees where it is.
GameObject* Volume(const char* name, float z, Vector3 size, Color mark) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({0, size.y * 0.5f, z});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    GameObject* marking = GameObject::Create("marking", o->transform());
    marking->transform()->SetLocalPosition({0, 0.02f - size.y * 0.5f, 0});
    marking->AddComponent<engine::MeshRenderer>(mb::Box({5.05f, 0.05f, size.z}),
                                                std::make_shared<engine::Material>(mark));
    return o;
}

// The bike-effect volumes on the two long flats: an impulse pad that hops the bike 3 s later
// (still on the flat), a slow-motion stretch, a nitro pad and a plank fence that gives way.
void AddEffectVolumes() {
    Volume("impulse pad", -128, {4, 3, 3}, Color::FromBytes(240, 200, 40))
        ->AddComponent<AddForceToPlayer>()
        ->force = {0, 900, 0};
    Volume("slow motion volume", -160, {4, 4, 12}, Color::FromBytes(170, 90, 220))
        ->AddComponent<SlowMotionEffect>()
        ->randomTimeScale = 0.4f;
    auto* nitroPad = Volume("nitro pad", -252, {4, 3, 3}, Color::FromBytes(230, 60, 40))
                         ->AddComponent<FakeNitorusEasyMode>();
    nitroPad->speed = 24;
    nitroPad->burnTime = 3;

    // The fence's volume starts a few metres before the planks, so they have given way by
    // the time the bike reaches them.
    GameObject* fence = Volume("plank fence", -278, {5, 4, 4}, Color::FromBytes(120, 80, 50));
    auto* group = fence->AddComponent<RigidBodyManagerTamsk>();
    const Color wood = Color::FromBytes(160, 110, 60);
    for (int i = 0; i < 4; ++i) {
        GameObject* plank = GameObject::Create("plank", fence->transform());
        plank->transform()->SetLocalPosition({-1.8f + 1.2f * static_cast<float>(i), -1.25f, -3.5f});
        auto* body = plank->AddComponent<engine::Rigidbody>();
        body->SetMass(5);
        body->SetUseGravity(false);  // held upright until broken
        auto* box = plank->AddComponent<engine::BoxCollider>();
        box->SetSize({1.15f, 1.4f, 0.1f});
        plank->AddComponent<engine::MeshRenderer>(mb::Box({1.15f, 1.4f, 0.1f}),
                                                  std::make_shared<engine::Material>(wood));
        group->disbleBoxCollider.push_back(box);
    }
    GameObject* splinters = GameObject::Create("splinters", fence->transform());
    splinters->transform()->SetLocalPosition({0, -1.0f, -3.5f});
    splinters->AddComponent<engine::MeshRenderer>(mb::Box({4.8f, 0.3f, 0.4f}),
                                                  std::make_shared<engine::Material>(wood));
    splinters->SetActive(false);
    group->objecsst = splinters;
}

}  // namespace

void AddTestTrackRunScreens() {
    // Built in this scene but not awake yet, so not published either.
    auto* run = engine::World::Current().FindObjectOfType<GameManager>();
    if (!run) return;
    SetLevelScreens(*run);
    GameObject::Create("run keys")->AddComponent<TestTrackRunKeys>();
}

void BuildTestTrackScene() {
    engine::RenderSettings::SetSkyGradient(Color::FromBytes(90, 150, 225),
                                           Color::FromBytes(250, 215, 160),
                                           Color::FromBytes(190, 150, 100));
    engine::RenderSettings::SetAmbientSkyColor(Color::FromBytes(170, 180, 200));
    engine::RenderSettings::SetAmbientGroundColor(Color::FromBytes(150, 120, 90));
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(Color::FromBytes(245, 215, 170));
    engine::RenderSettings::SetFogStartDistance(40);
    engine::RenderSettings::SetFogEndDistance(160);

    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -60, 0));
    sun->AddComponent<engine::Light>()->intensity = 1.1f;

    const Color sand = Color::FromBytes(222, 184, 120);
    const Color rock = Color::FromBytes(190, 130, 80);
    // Connected stretches are one piece each so their corners can be rounded.
    TrackPiece("start to kicker",
               {{10, 0}, {-40, 0}, {-48.66f, 5}, {-60, 5}, {-75, 1}, {-90, 1}, {-94.1f, 2.5f}},
               sand);
    TrackPiece("landing to flip ramp", {{-102, 3}, {-120, 0}, {-200, 0}, {-205.2f, 3}}, rock);
    TrackPiece("flip landing", {{-218, 4}, {-245, 0}, {-304, 0}}, sand);
    TrackPiece("after platform",
               {{-316, 0}, {-380, 0}, {-392, 3}, {-430, 3}, {-445, 0}, {TrackMarks::loopZ, 0}},
               sand);
    BuildTrackLoop(TrackMarks::loopZ, 0, TrackMarks::loopRadius, Color::FromBytes(200, 90, 60));
    TrackPiece("after loop", {{TrackMarks::loopZ, 0}, {-560, 0}, {-580, 4}, {-605, 4}}, sand);
    // The end of the track: a wall no bike gets over. Riding into it is the end of the ride,
    // not a crash.
    GameObject* wall = GameObject::Create("end wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("ground"));
    wall->SetTag("DontDie");
    wall->transform()->SetPosition({0, 14, -602});
    wall->AddComponent<engine::BoxCollider>()->SetSize({kTrackWidth, 20, 2});
    wall->AddComponent<engine::MeshRenderer>(mb::Box({kTrackWidth, 20, 2}),
                                             std::make_shared<engine::Material>(rock));
    // The floor of the gaps: a bike that falls short lands down there instead of forever.
    TrackPiece("gap floor", {{20, -8}, {-610, -8}}, Color::FromBytes(150, 110, 70));

    // A stretch that carries the rider forward while inside it.
    GameObject* carrier = GameObject::Create("forward push volume");
    carrier->transform()->SetPosition({0, 1.5f, TrackMarks::pushVolumeZ});
    auto* carrierBox = carrier->AddComponent<engine::BoxCollider>();
    carrierBox->SetSize({4, 3, 10});
    carrierBox->SetIsTrigger(true);
    carrier->AddComponent<RightMovemntSetting>()->spppededd = 3.0f;
    GameObject* marking = GameObject::Create("marking", carrier->transform());
    marking->transform()->SetLocalPosition({0, -1.48f, 0});  // on the track surface
    marking->AddComponent<engine::MeshRenderer>(
        mb::Box({5.05f, 0.05f, 10}),
        std::make_shared<engine::Material>(Color::FromBytes(90, 200, 230)));

    GameObject* platform = GameObject::Create("moving platform");
    platform->SetTag("groundMoveable");
    platform->transform()->ReserveChildren(2);  // the bikes it carries (a bet race has two)
    platform->SetLayer(engine::LayerMask::NameToLayer("ground"));
    platform->transform()->SetPosition({0, -0.5f, TrackMarks::platformZ});
    auto* prb = platform->AddComponent<engine::Rigidbody>();
    prb->SetIsKinematic(true);
    auto* box = platform->AddComponent<engine::BoxCollider>();
    box->SetSize({5, 1, 12});
    platform->AddComponent<engine::MeshRenderer>(
        mb::Box({5, 1, 12}), std::make_shared<engine::Material>(Color::FromBytes(90, 110, 140)));
    platform->AddComponent<PlatformMover>()->amplitude = 0.4f;

    AddEffectVolumes();

    // Scenery: rocks and cacti beside the track, behind the bike as the camera sees it.
    const Color cactus = Color::FromBytes(70, 140, 70);
    for (int i = 0; i < 43; ++i) {
        float z = 8.0f - static_cast<float>(i) * 14.0f;
        float x = (i % 2 ? 7.0f : 10.0f) + static_cast<float>(i % 3);
        GameObject* c = GameObject::Create("cactus");
        c->transform()->SetPosition({x, 1.2f, z});
        c->AddComponent<engine::MeshRenderer>(mb::Cylinder(0.35f, 2.4f + (i % 4) * 0.5f, 7),
                                              std::make_shared<engine::Material>(cactus));
        GameObject* r = GameObject::Create("rock");
        r->transform()->SetPosition({x + 4.0f, 0.3f, z - 5.0f});
        r->transform()->SetRotation(Quaternion::Euler(10.0f * i, 30.0f * i, 0));
        r->AddComponent<engine::MeshRenderer>(mb::Sphere(0.9f + (i % 3) * 0.4f, 6, 4),
                                              std::make_shared<engine::Material>(rock));
    }

    GameObject* bike = BuildChosenBike();
    bike->transform()->SetPositionAndRotation(kTestTrackStart, Quaternion::Euler(0, 180, 0));

    // The chase rig: a side view from −X that keeps the bike left of centre, looking ahead.
    CameraFollow* follow = BuildChaseRig(400);
    const CameraVariables& side = follow->default_variables;
    follow->Enable(bike->transform());

    // Before the first kicker the camera glides back to show the jump.
    GameObject* wide = GameObject::Create("camera pull-back");
    wide->transform()->SetPosition({0, 2, -70});
    auto* wideBox = wide->AddComponent<engine::BoxCollider>();
    wideBox->SetSize({6, 8, 6});
    wideBox->SetIsTrigger(true);
    auto* pull = wide->AddComponent<CameraTrigger>();
    pull->variables = side;
    pull->variables.distance = {30, 4, "distance"};
    pull->variables.distance.damptype = DampType::MoveTowards;
    pull->variables.height = {3.5f, 1, "height"};
    pull->variables.height.damptype = DampType::lerp;

    BuildLevelRun({});  // the game's scene list adds the display
    GameObject::Create("keys")->AddComponent<TestTrackKeys>()->bike =
        bike->GetComponent<BikeController>();
}

}  // namespace game
