#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/button.h"
#include "game/bike/add_force_to_player.h"
#include "game/bike/bike_controller.h"
#include "game/bike/circular_slider.h"
#include "game/bike/fake_nitorus_easy_mode.h"
#include "game/bike/fake_nos_adjust_able.h"
#include "game/bike/make_player_child_new_control.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/bike/rigid_body_manager_tamsk.h"
#include "game/bike/slow_motion_effect.h"
#include "game/bike/smooth_follow.h"
#include "game/level/body_trigger.h"
#include "game/level/new_game_play_panel.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/test_track_scene.h"
#include "tests/game/bike/track_fixture.h"

using namespace engine;
using namespace game;

namespace {

const Quaternion kFacingMinusZ = Quaternion::Euler(0, 180, 0);

// The test track with its effect volumes and the starter bike, 50 frames a second.
class EffectTrack : public ::testing::Test {
  public:
    void SetUp() override {
        test::FreshLaunch();
        world.AddSubsystem(&physics);
        bike = test::LoadTestTrack(world);
        ASSERT_NE(bike, nullptr);
        Run(0.5f);
    }
    void Run(float seconds) { test::RunFor(world, seconds); }
    // Places the bike on the track at `z`, at rest.
    void PlaceAt(float z) { bike->Enable({0, kTestTrackStart.y, z}, kFacingMinusZ, false); }
    template <class T>
    T* VolumeNamed(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    PhysicsWorld physics;  // outlives the world's objects
    World world;
    BikeController* bike = nullptr;
};

}  // namespace

TEST_F(EffectTrack, SlowMotionLastsWhileInsideAndEndsOnEveryWayOut) {
    SlowMotionEffect* slow = VolumeNamed<SlowMotionEffect>("slow motion volume");
    ASSERT_NE(slow, nullptr);
    const float z = slow->transform()->position().z;
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // Ways to stop being inside; each must bring normal time back.
    struct WayOut {
        const char* what;
        void (*leave)(EffectTrack&, SlowMotionEffect&);
    };
    const WayOut ways[] = {
        {"respawned elsewhere", [](EffectTrack& t, SlowMotionEffect&) { t.PlaceAt(-190); }},
        {"bike deactivated inside",
         [](EffectTrack& t, SlowMotionEffect&) { t.bike->gameObject()->SetActive(false); }},
        {"volume switched off",
         [](EffectTrack&, SlowMotionEffect& s) { s.gameObject()->SetActive(false); }},
        {"level left (volume destroyed)",
         [](EffectTrack& t, SlowMotionEffect& s) { t.world.Destroy(s.gameObject()); }},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.what);
        bike->gameObject()->SetActive(true);
        slow->gameObject()->SetActive(true);
        PlaceAt(z);
        Run(0.2f);
        EXPECT_TRUE(slow->once);
        EXPECT_FLOAT_EQ(Time::timeScale(), slow->randomTimeScale);
        Run(0.5f);  // staying inside keeps it slow
        EXPECT_FLOAT_EQ(Time::timeScale(), slow->randomTimeScale);
        way.leave(*this, *slow);
        Run(0.2f);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(EffectTrack, ImpulsePadHopsTheBikeThreeSecondsAfterEntry) {
    AddForceToPlayer* pad = VolumeNamed<AddForceToPlayer>("impulse pad");
    ASSERT_NE(pad, nullptr);
    PlaceAt(pad->transform()->position().z);
    const float expected = pad->force.y / bike->rgdbdy->mass();
    Run(2.9f);
    EXPECT_FALSE(bike->In_Air);
    EXPECT_LT(bike->rgdbdy->velocity().y, 0.1f);
    float fastest = 0;
    bool flew = false;
    for (int i = 0; i < 20; ++i) {
        world.Frame(0.02f);
        fastest = std::max(fastest, bike->rgdbdy->velocity().y);
        flew = flew || bike->In_Air;
    }
    EXPECT_NEAR(fastest, expected, 0.1f * expected);
    EXPECT_TRUE(flew);  // a hop, not just a bounce on the springs
}

TEST_F(EffectTrack, PlankFenceGivesWayUnderTheBikeAndIsGone) {
    RigidBodyManagerTamsk* fence = VolumeNamed<RigidBodyManagerTamsk>("plank fence");
    ASSERT_NE(fence, nullptr);
    ASSERT_EQ(fence->disbleBoxCollider.size(), 4u);
    BoxCollider* plank = fence->disbleBoxCollider[0].get();
    const float plankY = plank->transform()->position().y;
    Run(0.5f);
    EXPECT_NEAR(plank->transform()->position().y, plankY, 1e-3f);  // held until broken
    EXPECT_FALSE(plank->isTrigger());

    PlaceAt(fence->transform()->position().z);
    world.Frame(0.02f);
    EXPECT_TRUE(fence->objecsst->activeSelf());  // splinters at the hit
    Run(0.1f);
    EXPECT_FALSE(fence->objecsst->activeSelf());
    for (const auto& p : fence->disbleBoxCollider) {
        EXPECT_TRUE(p->isTrigger());
        EXPECT_TRUE(p->attachedRigidbody()->useGravity());
        EXPECT_FLOAT_EQ(p->attachedRigidbody()->mass(), RigidBodyManagerTamsk::kBrokenMass);
    }
    Run(0.5f);
    EXPECT_LT(plank->transform()->position().y, plankY - 0.5f);  // falling through the track
    Run(0.7f);
    for (const auto& p : fence->disbleBoxCollider)
        EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(EffectTrack, MovingGroundTagDecidesWhetherTheParentedBikeStaysAChild) {
    GameObject* platform = GameObject::Find("moving platform");
    ASSERT_NE(platform, nullptr);
    PlaceAt(platform->transform()->position().z);
    Run(1.0f);
    ASSERT_EQ(bike->transform()->parent(), platform->transform());  // rides along

    auto* control = GameObject::Create("carry control")->AddComponent<MakePlayerChildNewControl>();
    control->parentObject = platform;
    control->isPlayer = true;
    control->isTageChange = true;
    control->tagChangeObject = {platform};
    // Untagging the platform: the bike is parented now, and lets go at its next step.
    control->MakeChildFunction();
    EXPECT_EQ(control->childObject.get(), bike->gameObject());
    EXPECT_EQ(bike->transform()->parent(), platform->transform());
    EXPECT_TRUE(platform->CompareTag("Untagged"));
    Run(0.1f);
    EXPECT_EQ(bike->transform()->parent(), nullptr);
    // Tagging it back: parented, and it stays a child.
    control->MakeUNChildFunction();
    EXPECT_TRUE(platform->CompareTag("groundMoveable"));
    Run(0.5f);
    EXPECT_EQ(bike->transform()->parent(), platform->transform());
}

namespace {

// A bare physics world with bodies placed by hand in a trigger volume.
class Volumes : public ::testing::Test {
  protected:
    Volumes() { world.AddSubsystem(&physics); }
    GameObject* Box(const char* name, Vector3 at, const char* tag, bool body) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        if (tag) o->SetTag(tag);
        if (body) {
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetMass(2);
            rb->SetUseGravity(false);
        }
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        return o;
    }
    GameObject* TriggerVolume(Vector3 at) {
        GameObject* o = GameObject::Create("volume");
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        return o;
    }
    void Run(float seconds) { test::RunFor(world, seconds); }

    PhysicsWorld physics;
    World world;
};

// Stands for the opponents' controller in these tests.
class FakeOpponent : public Behaviour {};

}  // namespace

TEST_F(Volumes, ImpulseComesThreeSecondsLaterEvenAfterLeavingAndOnlyForThePlayer) {
    auto* pad = TriggerVolume({0, 0, 0})->AddComponent<AddForceToPlayer>();
    pad->force = {0, 0, -10};
    Rigidbody* player = Box("player", {0, 0, 0}, "Player", true)->GetComponent<Rigidbody>();
    Rigidbody* other = Box("crate", {0, 0, 1.2f}, nullptr, true)->GetComponent<Rigidbody>();
    world.Frame(0.02f);
    ASSERT_EQ(pad->rgdbdy.get(), player);
    Run(1.0f);
    player->SetPosition({0, 0, 30});  // gone from the volume long before the push
    Run(1.9f);
    EXPECT_EQ(player->velocity().magnitude(), 0.0f);
    Run(0.2f);
    EXPECT_NEAR(player->velocity().z, -5.0f, 1e-3f);  // 10 N s on 2 kg
    EXPECT_NEAR(player->velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(other->velocity().magnitude(), 0.0f);
}

TEST_F(Volumes, SceneObjectCarriesOpponentsButNeverThePlayer) {
    GameObject* carrier = GameObject::Create("carrier");
    carrier->transform()->SetPosition({0, 0, -3});
    auto* carry = TriggerVolume({0, 0, 0})->AddComponent<MakePlayerChildOfASceneObject>();
    carry->parentObject = carrier;
    carry->timeForChildMaking = 0.5f;

    // The opponent's collider sits on a child of the object with its controller.
    GameObject* opponent = GameObject::Create("opponent");
    opponent->AddComponent<FakeOpponent>();
    opponent->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* hull = GameObject::Create("hull", opponent->transform());
    hull->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* player = Box("player", {0, 0, 1}, "Player", true);

    struct Case {
        const char* what;
        bool knowsOpponents;
        bool carried;
    };
    for (const Case c : {Case{"no opponent module", false, false}, Case{"opponents", true, true}}) {
        SCOPED_TRACE(c.what);
        MakePlayerChildOfASceneObject::carriesScriptedOpponent =
            c.knowsOpponents
                ? +[](const GameObject& g) { return g.GetComponent<FakeOpponent>() != nullptr; }
                : nullptr;
        opponent->transform()->SetParent(nullptr);
        opponent->GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
        // Re-entering: switch the hull off and on inside the volume.
        hull->SetActive(false);
        world.Frame(0.02f);
        hull->SetActive(true);
        world.Frame(0.02f);
        EXPECT_EQ(carry->triggerObj.get(), c.knowsOpponents ? opponent : player);
        Run(0.3f);
        EXPECT_EQ(opponent->transform()->parent(), nullptr);  // not before the delay
        Run(0.4f);
        EXPECT_EQ(opponent->transform()->parent(), c.carried ? carrier->transform() : nullptr);
        EXPECT_EQ(player->transform()->parent(), nullptr);
    }
    // The player entering last is remembered, and still not carried.
    player->SetActive(false);
    world.Frame(0.02f);
    player->SetActive(true);
    Run(1.0f);
    EXPECT_EQ(carry->triggerObj.get(), player);
    EXPECT_EQ(player->transform()->parent(), nullptr);
    MakePlayerChildOfASceneObject::carriesScriptedOpponent = nullptr;
}

namespace {

// The test track as the game builds it, with the display, so the pads can press its buttons.
class PadRun : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshLaunch();
        runtime = std::make_unique<EngineRuntime>();
        bike = test::LoadTestTrack(runtime->world(), true);
        ASSERT_NE(bike, nullptr);
        Run(1.2f);  // the display's buttons are wired after a second
    }
    void Run(float seconds) { test::RunFor(runtime->world(), seconds); }
    void PlaceAt(float z) { bike->Enable({0, kTestTrackStart.y, z}, kFacingMinusZ, false); }
    template <class T>
    T* Pad(float z) {
        GameObject* o = GameObject::Create("test pad");
        o->transform()->SetPosition({0, 1.5f, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({4, 3, 3});
        box->SetIsTrigger(true);
        return o->AddComponent<T>();
    }

    std::unique_ptr<EngineRuntime> runtime;
    BikeController* bike = nullptr;
};

}  // namespace

TEST_F(PadRun, NitroPadRewritesTheTankAndFiresNitroAndAResetPadRestoresTheStandard) {
    GameObject* padObject = GameObject::Find("nitro pad");
    ASSERT_NE(padObject, nullptr);
    auto* pad = padObject->GetComponent<FakeNitorusEasyMode>();
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(bike->Nos_active);
    PlaceAt(padObject->transform()->position().z);
    Run(0.1f);
    ASSERT_GT(pad->burnTime, 0.0f);
    EXPECT_LE(pad->burnTime, 5.0f);  // a few seconds of burn, not half the track
    EXPECT_EQ(bike->nos_max_amount, pad->burnTime);
    EXPECT_EQ(bike->nos_max_velocity, pad->speed);
    // Under the pad's burn the bike tops out at the pad's speed with a normalized speed of 1.
    EXPECT_FLOAT_EQ(bike->maxVelocityMagnitude + bike->nos_boost, pad->speed);
    EXPECT_TRUE(bike->Nos_active);  // the nitro button was pressed for the rider
    EXPECT_LT(bike->nos_cur_amount, pad->burnTime);
    EXPECT_GT(bike->nos_cur_amount, pad->burnTime - 0.2f);

    Pad<FakeNitorusEasyMode>(-190)->speed = 0;
    PlaceAt(-190);
    Run(0.1f);
    EXPECT_EQ(bike->nos_max_amount, FakeNitorusEasyMode::kResetMaxAmount);
    EXPECT_FLOAT_EQ(bike->maxVelocityMagnitude + bike->nos_boost,
                    FakeNitorusEasyMode::kResetMaxVelocity);
    EXPECT_EQ(bike->nos_max_velocity, FakeNitorusEasyMode::kResetMaxVelocity);
    EXPECT_LT(bike->nos_cur_amount, 0.05f);  // emptied, now refilling slowly
    EXPECT_FALSE(bike->Nos_active);
    EXPECT_EQ(bike->cur_nos_boost, 0.0f);
    Transform* n2o = NewGamePlayPanel::instanceGamePlay->N2O->transform();
    EXPECT_TRUE(n2o->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(n2o->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(PadRun, GaugePadChangesOnlyTheDisplay) {
    // The display's own gauge, on its nitro button.
    auto* gauge =
        NewGamePlayPanel::instanceGamePlay->N2O->GetComponentInChildren<_circular_slider>();
    ASSERT_NE(gauge, nullptr);
    Run(0.1f);
    ASSERT_EQ(FakeNosAdjustAble::Gauge(), gauge);
    const float tank = bike->nos_cur_amount;
    Pad<FakeNosAdjustAble>(-190)->nosvalue = 40;
    PlaceAt(-190);
    Run(0.1f);
    EXPECT_FLOAT_EQ(gauge->_value, 40.0f);
    EXPECT_EQ(bike->nos_cur_amount, tank);
    EXPECT_FALSE(bike->Nos_active);
}

namespace {

// The orbit rig with its pivot, following a marker; no physics.
class Orbit : public ::testing::Test {
  protected:
    Orbit() {
        target = GameObject::Create("target")->transform();
        target->SetPosition({0, 1, -50});
        target->SetRotation(kFacingMinusZ);
        GameObject* rig = GameObject::Create("orbit rig");
        pivot = GameObject::Create("pivot", rig->transform())->transform();
        follow = rig->AddComponent<SmoothFollow>();
        follow->target = target;
    }
    ~Orbit() override { BodyTrigger::isCamDtisance = BodyTrigger::startingCamera = false; }
    void Run(float seconds) { test::RunFor(world, seconds); }
    Vector3 rig() const { return follow->transform()->position(); }
    // Where the rig settles for an upright target facing −Z: beside it on the −X side.
    Vector3 Settled(float dist) const { return target->position() + Vector3(-dist, 5, 0); }

    World world;
    Transform* target = nullptr;
    Transform* pivot = nullptr;
    SmoothFollow* follow = nullptr;
};

}  // namespace

TEST_F(Orbit, SettlesBesideTheTargetWithDampedHeightAndStaysThereThroughAFlip) {
    world.Frame(0.02f);
    EXPECT_EQ(follow->camera_pivot.get(), pivot);
    EXPECT_FLOAT_EQ(follow->dist_far, follow->distance);
    // Height follows at 2 per second: a frame covers 4 % of the way up from 0 to 6.
    EXPECT_NEAR(rig().y, 6.0f * 0.04f, 1e-3f);
    Run(8.0f);
    EXPECT_LT((rig() - Settled(13)).magnitude(), 0.05f);
    EXPECT_GT(Vector3::Dot(follow->transform()->forward(), Vector3::right()), 0.9f);

    // The target climbs 4: the rig follows over time, not at once.
    target->SetPosition(target->position() + Vector3(0, 4, 0));
    world.Frame(0.02f);
    EXPECT_LT(rig().y, 6.5f);
    Run(5.0f);
    EXPECT_NEAR(rig().y, 10.0f, 0.05f);

    // Upside down halfway through a back flip: the camera keeps its side.
    target->SetRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::down()));
    Run(3.0f);
    EXPECT_LT((rig() - Settled(13)).magnitude(), 0.1f);
}

TEST_F(Orbit, PullsBackInOffsetVolumesAndGlidesThePivotToTheStartingViewpoint) {
    Run(8.0f);
    BodyTrigger::isCamDtisance = true;
    Run(0.5f);
    EXPECT_GT(follow->dist_far, 14.0f);
    EXPECT_LT(follow->dist_far, 21.0f);
    Run(6.0f);
    EXPECT_LT((rig() - Settled(SmoothFollow::kFarDistance)).magnitude(), 0.1f);
    BodyTrigger::isCamDtisance = false;
    Run(6.0f);
    EXPECT_NEAR(follow->dist_far, follow->distance, 0.01f);

    Transform* viewpoint = GameObject::Create("start view")->transform();
    viewpoint->SetPosition(target->position() + Vector3(-4, 1, 3));
    viewpoint->SetRotation(Quaternion::Euler(0, 120, 0));
    follow->startingPoint = viewpoint;
    BodyTrigger::startingCamera = true;
    Run(4.0f);
    EXPECT_LT((pivot->position() - viewpoint->position()).magnitude(), 0.1f);
    EXPECT_LT(Quaternion::Angle(pivot->rotation(), viewpoint->rotation()), 1.0f);
    // Flag lowered: the pivot stays where the viewpoint left it (relative to the rig).
    BodyTrigger::startingCamera = false;
    const Vector3 local = pivot->localPosition();
    Run(1.0f);
    EXPECT_LT((pivot->localPosition() - local).magnitude(), 0.01f);
}
