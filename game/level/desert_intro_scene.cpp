#include "game/level/desert_intro_scene.h"

#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/bike/bike_templates.h"
#include "game/level/loading_panel.h"
#include "game/level/screen_look.h"
#include "game/services/analytics_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace mb = engine::MeshBuilders;
namespace uf = engine::ui_factory;

// Scene index, not a name, so it depends on the order in which the scenes are registered.
constexpr int kMenuScene = 1;

// Places a purely visual object: a mesh and its own material, with no collider. The position is
// set in world space, which equals local space here because the scenery root is still at the
// origin when its props are made.
GameObject* Prop(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                 Color color, Vector3 at, Vector3 euler = Vector3::zero()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler.x, euler.y, euler.z));
    o->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                          std::make_shared<engine::Material>(color));
    return o;
}

// The desert the camera flies over: a long sand road, a kicker, dunes, rocks and cacti.
GameObject* BuildScenery() {
    GameObject* env = GameObject::Create("DesertIntroEnv");
    engine::Transform* t = env->transform();
    const Color sand = Color::FromBytes(222, 184, 120);
    const Color dune = Color::FromBytes(232, 196, 130);
    const Color rock = Color::FromBytes(190, 130, 80);
    const Color cactus = Color::FromBytes(70, 140, 70);
    // The box is 1 high and centred at -0.5, so the road surface is at y = 0, the level the
    // rider's keys are based on. Its edges are at x = -4 and 4.
    Prop("road", t, mb::Box({8, 1, 400}), sand, {0, -0.5f, -60});
    Prop("kicker", t, mb::Wedge({6, 2.2f, 7}), Color::FromBytes(150, 100, 60), {0, 1.1f, -33});
    // Centred at -0.7, the floor's top lies at -0.2, just under the road's, so the two surfaces do
    // not flicker through each other.
    Prop("desert floor", t, mb::Box({600, 1, 600}), Color::FromBytes(205, 165, 105),
         {0, -0.7f, -60});
    // Everything is derived from i and not from random numbers, so the scenery is the same on each
    // run. The 24 steps go from z = 80 down to -265, along the rider's way.
    for (int i = 0; i < 24; ++i) {
        const float z = 80.0f - 15.0f * static_cast<float>(i);
        const float side = i % 2 ? 1.0f : -1.0f;
        // Dunes alternate sides and stand 28 to 47 from the middle of the road: i = 3 gives 21 %
        // 20 = 1, so x = 29 on the positive side.
        const float x = side * (28.0f + static_cast<float>((i * 7) % 20));
        GameObject* d = Prop("dune", t, mb::Sphere(1, 14, 8), dune, {x, -2.0f, z});
        d->transform()->SetLocalScale(
            {18.0f + static_cast<float>(i % 5) * 4, 9.0f + (i % 3) * 3, 22});
        // Props stand across the road from the camera's side of it (-X), so none blocks the view.
        Prop("cactus", t, mb::Cylinder(0.4f, 3.0f + static_cast<float>(i % 3), 7), cactus,
             {9.0f + static_cast<float>(i % 4) * 2, 1.5f, z + 4});
        // Each rock is turned by a different angle, so the same coarse mesh does not look
        // repeated.
        Prop("rock", t, mb::Sphere(1.0f + static_cast<float>(i % 3) * 0.5f, 6, 4), rock,
             {6.0f + static_cast<float>(i % 5) * 3, 0.3f, z - 6},
             {10.0f * static_cast<float>(i), 30.0f * static_cast<float>(i), 0});
    }
    return env;
}

// A bike of the garage, held by the cinematic: no physics, no controls, just its look.
GameObject* BuildRidingProp(engine::Transform* parent) {
    // Called while the director is inactive, so the bike's scripts are switched off before the
    // bike is ever active in the scene.
    GameObject* bike = BuildBike(1, 2, parent);
    std::vector<engine::Behaviour*> behaviours;
    bike->GetComponentsInChildren<engine::Behaviour>(behaviours, true);
    // This is a keep list: renderers, lights, particles and animators stay on, and any other
    // behaviour is disabled. A new visual component on the bike has to be added here to show up in
    // the introduction.
    for (engine::Behaviour* b : behaviours)
        if (!dynamic_cast<engine::RendererComponent*>(b) && !dynamic_cast<engine::Light*>(b) &&
            !dynamic_cast<engine::ParticleSystem*>(b) && !dynamic_cast<engine::Animator*>(b))
            b->SetEnabled(false);
    // Disabling scripts does not stop physics, so the bodies are handled separately. Kinematic
    // bodies ignore gravity and forces and leave the movement to the clip.
    std::vector<engine::Rigidbody*> bodies;
    bike->GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    for (engine::Rigidbody* rb : bodies)
        rb->SetIsKinematic(true);
    return bike;
}

// The cinematic: the rider races down the road from behind the camera, flies the kicker with
// a back flip and rides off; the camera starts high over the dunes, swoops down beside the
// road for the jump, follows and climbs away for the title.
std::shared_ptr<const engine::AnimatorController> Cinematic() {
    auto clip = std::make_shared<engine::AnimationClip>("intro", engine::WrapMode::Once);
    // The ride goes towards -Z. It picks up speed from 10 units a second (60 units in the first 6
    // s) to nearly 16 before take-off at z = -26, peaks at 6.5 over z = -42 and lands at z = -58
    // at 10.1 s.
    clip->SetLocalPosition("Rider", {{0, Vector3(0, 0.2f, 70)},
                                     {6.0f, Vector3(0, 0.2f, 10)},
                                     {8.3f, Vector3(0, 0.2f, -26)},
                                     {9.2f, Vector3(0, 6.5f, -42)},
                                     {10.1f, Vector3(0, 0.2f, -58)},
                                     {16.0f, Vector3(0, 0.2f, -150)},
                                     {28.0f, Vector3(0, 0.2f, -330)}});
    // A yaw of 180 faces the rider along -Z. The flip runs from 8.3 to 10.0 s, just before the
    // landing. It ends at -360 and stays there, since going back to 0 would unwind the turn in
    // view; linear keys keep the held stretches still.
    clip->SetLocalEulerAngles("Rider",
                              {{0, Vector3(0, 180, 0)},
                               {8.3f, Vector3(0, 180, 0)},
                               {8.35f, Vector3(-20, 180, 0)},
                               {9.2f, Vector3(-200, 180, 0)},
                               {10.0f, Vector3(-360, 180, 0)},
                               {28.0f, Vector3(-360, 180, 0)}},
                              engine::Interpolation::Linear);
    // The camera stays on the -X side. Through the jump it is 18 to 20 from the road and level
    // with the rider, z = -40 against -42 at the peak; after 16 s it rises and lets the rider pull
    // away.
    clip->SetLocalPosition("Camera", {{0, Vector3(-60, 40, 40)},
                                      {5.0f, Vector3(-30, 14, 10)},
                                      {8.0f, Vector3(-18, 4, -28)},
                                      {9.2f, Vector3(-20, 5, -40)},
                                      {10.5f, Vector3(-18, 4, -56)},
                                      {16.0f, Vector3(-18, 5, -140)},
                                      {22.0f, Vector3(-30, 18, -190)},
                                      {28.0f, Vector3(-50, 40, -230)}});
    clip->SetLocalEulerAngles("Camera", {{0, Vector3(28, 120, 0)},
                                         {5.0f, Vector3(14, 110, 0)},
                                         {8.0f, Vector3(2, 90, 0)},
                                         {9.2f, Vector3(-6, 90, 0)},
                                         {10.5f, Vector3(2, 85, 0)},
                                         {16.0f, Vector3(8, 75, 0)},
                                         {22.0f, Vector3(22, 60, 0)},
                                         {28.0f, Vector3(30, 45, 0)}});
    // Switched on at the same moment the scale keys below begin, so the title first appears small
    // and pops up to full size by 18.6 s.
    clip->SetActive("Overlay/Title", {{0, 0}, {18.0f, 1}});
    clip->SetLocalScale("Overlay/Title", {{18.0f, Vector3(0.3f, 0.3f, 1)},
                                          {18.4f, Vector3(1.1f, 1.1f, 1)},
                                          {18.6f, Vector3(1, 1, 1)}});
    // A single state without transitions: the controller does not announce its end. The scene
    // change is timed by kLength in Awake(), so a change to the clip's length has to be matched
    // there.
    auto c = std::make_shared<engine::AnimatorController>("IntroTimeline");
    c->AddState("intro", clip);
    return c;
}

}  // namespace

void DesertIntroScene::Awake() {
    if (GameObject* env = DesertIntroEnv.get()) env->SetActive(true);
    // Additive, so this scene and its running timeline stay in place while the environment joins
    // them.
    engine::Scenes::LoadScene("DesertEnvironment", engine::LoadSceneMode::Additive);
    Invoke(&DesertIntroScene::IntroOver, kLength);
}

void DesertIntroScene::Update() {
    engine::Light* own = _stand_in_sun.get();
    if (!own || !own->enabled()) return;
    lights_.clear();
    gameObject()->world().FindObjectsOfType(lights_);
    for (engine::Light* light : lights_)
        if (light != own && light->isActiveAndEnabled()) {
            own->SetEnabled(false);
            return;
        }
}

void DesertIntroScene::Skip() {
    IntroOver();
    // Only a player's skip is a funnel step; the introduction that ran to its end was watched.
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->UserTrackingFunnel("skipOnIntro");
}

void DesertIntroScene::IntroOver() {
    // The load waits kLoadDelay, which lets the loading panel shown on the next line come up
    // first.
    Invoke(&DesertIntroScene::loadCustomLevel, kLoadDelay);
    if (GameObject* l = _loading_panel.get()) l->SetActive(true);
    if (GameObject* env = DesertIntroEnv.get()) env->SetActive(false);
}

void DesertIntroScene::loadCustomLevel() {
    engine::Scenes::LoadScene(kMenuScene);
}

void DesertIntroScene::BuildScene() {
    engine::RenderSettings::SetSkyGradient(Color::FromBytes(70, 130, 215),
                                           Color::FromBytes(250, 205, 150),
                                           Color::FromBytes(190, 150, 100));
    engine::RenderSettings::SetAmbientSkyColor(Color::FromBytes(170, 180, 200));
    engine::RenderSettings::SetAmbientGroundColor(Color::FromBytes(150, 120, 90));
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(Color::FromBytes(245, 210, 165));
    // Fog starts at 60 and is complete at 320, well inside the camera's far plane of 600, so
    // distant scenery fades into the haze before it could be cut off.
    engine::RenderSettings::SetFogStartDistance(60);
    engine::RenderSettings::SetFogEndDistance(320);
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(35, -50, 0));
    auto* standInSun = sun->AddComponent<engine::Light>();
    standInSun->intensity = 1.15f;

    GameObject* director = GameObject::Create("IntroDirector");
    director->SetActive(false);  // wired first, then woken
    GameObject* scenery = BuildScenery();
    scenery->SetActive(false);
    // Passing false keeps the local placement under the new parent. The scenery was switched off
    // just before and is switched on again in Awake().
    scenery->transform()->SetParent(director->transform(), false);
    GameObject* rider = GameObject::Create("Rider", director->transform());
    BuildRidingProp(rider->transform());
    // "Rider", "Camera" and "Overlay" are the names the clip's paths look up below the director;
    // renaming or moving one of them stops its animation.
    GameObject* cam = GameObject::Create("Camera", director->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    camera->farClipPlane = 600;

    // The overlay: the title late in the flight and the skip button, top right.
    engine::Canvas* canvas = uf::CreateCanvas("Overlay", 20);
    canvas->transform()->SetParent(director->transform(), false);
    engine::Text* title = look::Label(canvas->transform(), "Title", "STUNT BIKE", 110, look::kGold);
    uf::RectOf(title->gameObject())->Place({0.5f, 0.5f}, {0, 140}, {1000, 160});
    title->gameObject()->SetActive(false);
    engine::Button* skip = look::WideButton(canvas->transform(), "Skip", "SKIP  >>",
                                            Color(0, 0, 0, 0.5f), {220, 72}, 32);
    uf::RectOf(skip->gameObject())->Place({1, 1}, {-30, -30}, {220, 72});

    auto* intro = director->AddComponent<DesertIntroScene>();
    auto* timeline = director->AddComponent<engine::Animator>(Cinematic());
    intro->_environment_intro_time_line = timeline;
    intro->DesertIntroEnv = scenery;
    intro->_stand_in_sun = standInSun;
    GameObject* loading = LoadingPanel::Build();
    loading->SetActive(false);
    intro->_loading_panel = loading;
    engine::Ref<DesertIntroScene> self(intro);
    skip->onClick.AddListener([self] {
        if (DesertIntroScene* s = self.get()) s->Skip();
    });
    // Activation runs Awake() and starts the Animator together, so the timer and the clip count
    // from the same moment. The references above must be set by then.
    director->SetActive(true);
}

}  // namespace game
