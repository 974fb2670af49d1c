// Environment looks: sky and ambient light by level, fog, glow, lightning, light colours, the
// tube, space scenery and the interface gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay_list.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/props/change_direction_light_color.h"
#include "game/props/change_sky_box_manager.h"
#include "game/props/emission_change.h"
#include "game/props/fog_and_gloom_manager.h"
#include "game/props/hdr_color_change.h"
#include "game/props/lighting_management.h"
#include "game/props/my_gradient.h"
#include "game/props/off_desert_environment.h"
#include "game/props/sci_fi_environment_manager.h"
#include "game/props/space_light_effect.h"
#include "game/props/space_rotation.h"
#include "game/props/tube_tranaparent.h"
#include "tests/game/props/props_fixture.h"

using namespace engine;
using namespace game;

namespace {

using Looks = test::PropWorld;

// Gives every shape a new material of its own, so tests can tell materials apart by pointer and a
// change to one shape does not reach another.
MeshRenderer* Shape(const char* name) {
    return GameObject::Create(name)->AddComponent<MeshRenderer>(MeshBuilders::Box(),
                                                                std::make_shared<Material>());
}

TEST_F(Looks, LevelEightHasTheNightSkyAndGroundLightOthersTheDayAndTheNormalLight) {
    const Color ground = Color::FromBytes(40, 50, 90), normal = Color::FromBytes(200, 210, 230);
    struct Case {
        int level;
        bool snow;
        bool night;
    };
    // Levels 7 and 9 sit on both sides of 8, so a rule such as "8 and above" would fail. Level 8
    // comes with and without snow to show that the night does not depend on it.
    for (Case c : {Case{8, false, true}, Case{8, true, true}, Case{0, false, false},
                   Case{7, true, false}, Case{9, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " snow " << c.snow);
        progress().lastSelecteLevel = c.level;
        // The render settings are static and would carry over from the previous case. The ambient
        // colour is read straight after the reset, as the value to expect when no manager changes
        // it.
        RenderSettings::Reset();
        const Color untouched = RenderSettings::ambientLight();
        // Starts the fog opposite to the expected result, so the check passes only if the manager
        // really sets it.
        RenderSettings::SetFog(!c.snow);
        // Holds back the waking of the components until EndBatch, so they find their fields
        // already filled in.
        world().BeginBatch();
        auto day = std::make_shared<Material>(), night = std::make_shared<Material>();
        MeshRenderer* dome = Shape("sky");
        auto* sky = GameObject::Create("sky manager")->AddComponent<ChangeSkyBoxManager>();
        sky->sky = dome;
        sky->tex = {day, night};
        GameObject* snowfall = GameObject::Create("snowfall");
        snowfall->SetActive(false);
        auto* fog = GameObject::Create("fog manager")->AddComponent<FogAndGloomManager>();
        fog->groundColor = ground;
        fog->normalColor = normal;
        fog->isSnow = c.snow;
        fog->snowObject = snowfall;
        world().EndBatch();
        world().Frame(0.02f);
        EXPECT_EQ(dome->sharedMaterial(), c.night ? night : day);
        EXPECT_EQ(RenderSettings::fog(), c.snow);
        EXPECT_EQ(snowfall->activeSelf(), c.snow);
        // Night wins over snow: level 8 gives the ground colour either way, level 7 with snow
        // gives the normal colour, and levels 0 and 9 without snow leave the light untouched.
        const Color expected = c.night ? ground : (c.snow ? normal : untouched);
        EXPECT_EQ(RenderSettings::ambientLight(), expected);
        fog->FogOff();
        EXPECT_FALSE(RenderSettings::fog());
        // Switching the fog off brings the normal light even on level 8, where the ground colour
        // was in effect a moment ago.
        EXPECT_EQ(RenderSettings::ambientLight(), normal);
        Destroy(dome->gameObject());
        Run(0.02f);
    }
}

TEST_F(Looks, SkyWithoutBothMaterialsKeepsItsOwn) {
    auto own = std::make_shared<Material>();
    MeshRenderer* dome = Shape("sky");
    dome->SetSharedMaterial(own);
    auto* sky = GameObject::Create("sky manager")->AddComponent<ChangeSkyBoxManager>();
    sky->sky = dome;
    // Day and night need two entries. With a single one the manager changes nothing, rather than
    // using what it has.
    sky->tex = {std::make_shared<Material>()};
    world().Frame(0.02f);
    EXPECT_EQ(dome->sharedMaterial(), own);
}

TEST_F(Looks, EmissionBreathesBetweenItsBoundsWithAPeriodOfThreePointFourSeconds) {
    // Needs no object or world, because GlowAt depends only on the time passed in and the
    // component's own settings.
    EmissionChange glow;  // the defaults
    float lo = 10, hi = -10;
    // 341 samples from 0 to 3.4 s cover one whole period, including the top at sample 170 (1.7 s).
    // The starting bounds lie outside the range, so the first sample replaces both.
    for (int i = 0; i <= 340; ++i) {
        const float v = glow.GlowAt(i * 0.01f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_NEAR(lo, 0.15f, 1e-4f);
    EXPECT_NEAR(hi, 1.0f, 1e-4f);
    EXPECT_NEAR(glow.GlowAt(0), 0.15f, 1e-5f);
    EXPECT_NEAR(glow.GlowAt(1.7f), 1.0f, 1e-4f) << "top half-way";
    // Adding one period must give the same glow; the three times are taken from both the rising
    // and the falling half.
    for (float t : {0.3f, 1.1f, 2.6f})
        EXPECT_NEAR(glow.GlowAt(t + 3.4f), glow.GlowAt(t), 1e-4f) << t;

    // On a renderer the material takes the gamma-space value, white.
    MeshRenderer* lava = Shape("lava");
    lava->gameObject()->AddComponent<EmissionChange>();
    Run(1.0f);
    // The separate glow object can predict the renderer's colour because both use the default
    // settings, and the time still stands at the last frame that was run.
    const float g = Mathf::LinearToGammaSpace(glow.GlowAt(Time::time()));
    const Color c = lava->material()->GetColor("_EmissionColor");
    EXPECT_NEAR(c.r, g, 1e-4f);
    EXPECT_NEAR(c.g, g, 1e-4f);
    EXPECT_NEAR(c.b, g, 1e-4f);
}

TEST_F(Looks, GlowAndLightColourAreSetWhereTheyAreAsked) {
    MeshRenderer* sign = Shape("sign");
    // The red part is above 1 on purpose: the colour must reach the material without being
    // clamped.
    sign->gameObject()->AddComponent<HDRColorChange>()->colorStart = Color(2, 0.5f, 0.1f);
    GameObject* sun = GameObject::Create("sun");
    auto* light = sun->AddComponent<Light>();
    auto* palette = sun->AddComponent<ChangeDirectionLightColor>();
    palette->lightss = light;
    palette->colors = {Color::white(), Color(0.3f, 0.2f, 0.9f)};
    GameObject* zone = Box("space light", {0, 1, 0}, true);
    auto* effect = zone->AddComponent<spaceLightEffect>();
    // The zone does not touch the light itself. It hands the palette an index and a strength, and
    // the palette applies them to its light, so index 1 gives the second colour.
    effect->lightObject = palette;
    effect->lightNumb = 1;
    effect->lightIntensity = 0.4f;
    GameObject* rider = Probe();
    // Lets the components start while the rider is still outside; moving it into the zone
    // afterwards is what triggers the change.
    Run(0.04f);
    EXPECT_TRUE(sign->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(sign->material()->GetColor("_EmissionColor"), Color(2, 0.5f, 0.1f));
    EXPECT_EQ(sign->material()->emissionInEffect(), Color(2, 0.5f, 0.1f));
    MoveTo(rider, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_EQ(light->color, Color(0.3f, 0.2f, 0.9f));
    EXPECT_FLOAT_EQ(light->intensity, 0.4f);
}

TEST_F(Looks, LightningStrikesOneBoltAtATimeAtLeastThreeSecondsApart) {
    auto* storm = GameObject::Create("storm")->AddComponent<LightingManagement>();
    // Bolts, flashes and sounds are parallel lists: one index stands for one strike, which is why
    // the lit bolt's index is compared with rand and used to look up the sound.
    std::vector<GameObject*> bolts, flashes;
    for (int i = 0; i < 5; ++i) {
        bolts.push_back(GameObject::Create("bolt"));
        flashes.push_back(GameObject::Create("flash"));
        bolts.back()->SetActive(false);
        flashes.back()->SetActive(false);
        storm->bolts.push_back(bolts.back());
        storm->flashLights.push_back(flashes.back());
        auto* thunder = bolts.back()->AddComponent<AudioSource>();
        thunder->playOnAwake = false;
        thunder->clip = AudioClip::Create("thunder", std::vector<float>(4800, 0.1f), 1, 48000);
        storm->lightingAudio.push_back(thunder);
    }
    std::vector<float> strikes;
    std::vector<float> flashLengths, boltLengths;
    // Holds the time at which the light came on, or -1 while it is dark, so each strike is
    // recorded once and not on every frame it stays lit.
    float flashOn = -1, boltOn = -1;
    const float dt = 0.01f;
    for (int frame = 0; frame < 12000; ++frame) {  // two minutes
        world().Frame(dt);
        int bolts_lit = 0, flashes_lit = 0, lit = -1;
        for (int i = 0; i < 5; ++i) {
            bolts_lit += bolts[i]->activeSelf();
            flashes_lit += flashes[i]->activeSelf();
            if (bolts[i]->activeSelf()) lit = i;
        }
        // Stops the test at the first frame with two bolts, since lit would then name only the
        // last of them.
        ASSERT_LE(bolts_lit, 1) << "at " << Time::time();
        ASSERT_LE(flashes_lit, 1);
        const float t = Time::time();
        if (bolts_lit && boltOn < 0) {
            boltOn = t;
            strikes.push_back(t);
            EXPECT_EQ(lit, storm->rand);
            EXPECT_TRUE(storm->lightingAudio[static_cast<std::size_t>(lit)]->isPlaying());
        }
        // The comma joins two steps under one condition: store the length, then mark the bolt
        // dark. A bolt still lit when the loop ends adds no length.
        if (!bolts_lit && boltOn >= 0) boltLengths.push_back(t - boltOn), boltOn = -1;
        if (flashes_lit && flashOn < 0) flashOn = t;
        if (!flashes_lit && flashOn >= 0) flashLengths.push_back(t - flashOn), flashOn = -1;
    }
    // Two minutes leave room for this: with the first strike at 5 s and the longest gap of 9 s, at
    // least 13 strikes fit into 120 s.
    ASSERT_GE(strikes.size(), 10u);
    // The tolerance is one and a half frames of 0.01 s, because a change can be seen only at the
    // end of a frame.
    EXPECT_NEAR(strikes[0], 5.0f, 0.015f);
    for (std::size_t i = 1; i < strikes.size(); ++i) {
        const float gap = strikes[i] - strikes[i - 1];
        EXPECT_GE(gap, 3.0f - 0.015f);
        EXPECT_LE(gap, 9.0f + 0.015f);
        // Gaps are drawn in whole seconds from 3 to 9, so each must lie close to its rounded
        // value; 4.5 s would pass the two limits above but fail here.
        EXPECT_NEAR(gap, std::round(gap), 0.015f) << "whole seconds";
    }
    for (float f : flashLengths)
        EXPECT_NEAR(f, 0.12f, 0.015f);
    for (float b : boltLengths)
        EXPECT_NEAR(b, 0.25f, 0.015f);
}

TEST_F(Looks, SceneryManagersStartTheirObjects) {
    GameObject* desert = GameObject::Create("desert scenery");
    GameObject::Create("lava level")->AddComponent<offDesertEnvironment>()->desertObject = desert;
    GameObject* planet = GameObject::Create("planet");
    auto* spin = planet->AddComponent<SpaceRotation>();
    spin->isYAxisMovement = 0.5f;
    auto* machine = GameObject::Create("machine")->AddComponent<Animator>();
    GameObject* beacon = GameObject::Create("beacon");
    beacon->SetActive(false);
    auto* scifi = GameObject::Create("sci-fi")->AddComponent<SciFiEnvironmentManager>();
    // An empty slot must be skipped and not end the walk through the list: here it comes before
    // the machine, which still has to get its speed.
    scifi->speeedOfAnimator = {nullptr, machine};
    scifi->levelObjects1 = {beacon, nullptr};
    // Ten frames of different lengths: the turn counts frames, not seconds.
    for (float dt : {0.01f, 0.05f, 0.02f, 0.1f, 0.01f, 0.03f, 0.02f, 0.02f, 0.2f, 0.01f})
        world().Frame(dt);
    EXPECT_FALSE(desert->activeSelf());
    // Ten frames at 0.5 degrees make 5. The frames add up to 0.47 s, so a turn scaled by time
    // would reach only about 0.24 degrees.
    EXPECT_NEAR(planet->transform()->eulerAngles().y, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(machine->speed(), 7);
    EXPECT_TRUE(beacon->activeSelf());
}

TEST_F(Looks, TubeTurnsSeeThroughAndHumsOnceTheRiderIsInside) {
    MeshRenderer* tube = Shape("tube");
    auto glass = std::make_shared<Material>();
    GameObject* zone = Box("tube inside", {0, 1, 0}, true);
    auto* t = zone->AddComponent<tubeTranaparent>();
    t->meshRenderer = tube;
    t->transparentMaterial = glass;
    auto* hum = zone->AddComponent<AudioSource>();
    hum->playOnAwake = false;
    // One second of sound, so it is still playing when checked one 0.02 s frame after the rider
    // enters.
    hum->clip = AudioClip::Create("hum", std::vector<float>(48000, 0.1f), 1, 48000);
    t->inssideLoopAudio = hum;
    GameObject* rider = Probe();
    Run(0.04f);
    // Checked before the move, so the change seen later must come from entering the zone and not
    // from the start of the component.
    EXPECT_NE(tube->sharedMaterial(), glass);
    MoveTo(rider, {0, 1, 0});
    world().Frame(0.02f);
    EXPECT_EQ(tube->sharedMaterial(), glass);
    EXPECT_TRUE(hum->isPlaying());
}

// The gradient recolours the vertices an image draws, by height.
class Gradient : public ::testing::Test {
  protected:
    // The world member is declared before ui and so is constructed first, which this initialiser
    // relies on. The fixed screen size keeps the layout the same on every machine.
    Gradient() : ui(UiSystem::Of(world)) { ui.SetScreenSize(1280, 720); }
    // Removes the objects while the world and its interface system are both still whole, instead
    // of leaving it to the order of member destruction.
    void TearDown() override { world.DestroySceneObjects(0, false); }
    World world;
    UiSystem& ui;
    OverlayList out;
};

TEST_F(Gradient, ColoursEachVertexByItsHeightAndAFlatGraphicHalfWay) {
    Canvas* canvas = ui_factory::CreateCanvas("Canvas", 0);
    UiImage* bar = ui_factory::CreateImage(canvas->transform(), "bar", Color::white());
    bar->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {200, 50});
    auto* g = bar->gameObject()->AddComponent<myGradient>();
    g->topColor = Color::FromBytes(255, 200, 0);
    g->bottomColor = Color::FromBytes(0, 0, 100);
    world.Frame(0.02f);
    ui.Draw(out);
    ASSERT_FALSE(out.vertices().empty());
    // Takes the top and bottom from the drawn vertices themselves, so the test does not depend on
    // how the layout places the bar.
    float lo = 1e9f, hi = -1e9f;
    for (const OverlayVertex& v : out.vertices()) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
    }
    // With no height every vertex would count as the top and the bottom colour would never be
    // tested.
    ASSERT_GT(hi, lo);
    // Comparing floats exactly is sound here because hi was copied from one of these vertices. The
    // larger y is the top edge and takes topColor.
    for (const OverlayVertex& v : out.vertices()) {
        const Color32 want =
            v.position.y == hi ? Color32{255, 200, 0, 255} : Color32{0, 0, 100, 255};
        EXPECT_EQ(v.color, want) << "y " << v.position.y;
    }

    // An inactive effect leaves the picture alone; a flat graphic takes the middle colour.
    g->SetEnabled(false);
    out.Clear();
    ui.Draw(out);
    for (const OverlayVertex& v : out.vertices())
        EXPECT_EQ(v.color, (Color32{255, 255, 255, 255}));
    g->SetEnabled(true);
    out.Clear();
    g->ModifyVertices(out.MutableVertices(0));  // no vertices: nothing to do
    std::vector<OverlayVertex> flat(3);
    for (OverlayVertex& v : flat)
        v.position = {10, 40};
    // All three vertices share one height, so a position between top and bottom would be 0 / 0.
    // The middle is used instead: (255 + 0) / 2 = 127.5, cut to 127, then (200 + 0) / 2 = 100 and
    // (0 + 100) / 2 = 50.
    g->ModifyVertices(flat);
    for (const OverlayVertex& v : flat)
        EXPECT_EQ(v.color, (Color32{127, 100, 50, 255}));
}

}  // namespace
