// The scripted opponent riders: the pitch range they are held in, the volumes that set their
// speed and stop them, the wait for the countdown, and whole races on a desert level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/track_pieces.h"
#include "game/opponents/ai_trigger.h"
#include "game/opponents/disable_ai_biker_at_finnish_line.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/opponents/scripted_rider_template.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_scenes.h"
#include "tests/game/bike/track_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

TEST(ClampAngle, KeepsAnAngleWithinARangeThatMayCrossZero) {
    struct Case {
        float angle, min, max, want;
    } cases[] = {
        {0, -2, 2, 0},      {10, -2, 2, 2},      {350, -2, 2, 358},   {-10, -2, 2, 358},
        {30, -45, 45, 30},  {60, -45, 45, 45},   {330, -45, 45, 330}, {300, -45, 45, 315},
        {405, -45, 45, 45}, {-30, -45, 45, 330}, {20, 10, 40, 20},    {5, 10, 40, 10},
    };
    // Results come back in 0 to 360 even when the range is given with negative ends. For 350 in
    // -2..2 the angle counts as -10, is raised to -2 and returned as 358; 405 counts as 45 and
    // stays there.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Motorcycle_Controller_AI::ClampAngle(c.angle, c.min, c.max), c.want)
            << c.angle << " in " << c.min << ".." << c.max;
}

// One rider on a long flat ground, with the rest of a run around it only where a test adds it.
class RiderOnFlat : public ::testing::Test {
  protected:
    // The controllable switch and the pitch range are static and would carry over from the test
    // before, so they are set anew before the rider is built. Each test starts with a waiting
    // rider held within 2 degrees of level.
    void SetUp() override {
        test::FreshLaunch();
        Motorcycle_Controller_AI::isControllable = false;
        Motorcycle_Controller_AI::minAngleZ = -2;
        Motorcycle_Controller_AI::maxAngleZ = 2;
        Motorcycle_Controller_AI::isAngleLimit = true;
        // The ground reaches 400 units ahead of the rider at the origin, which leaves room for the
        // longest rides below.
        TrackPiece("flat", {{20, 0}, {-400, 0}}, engine::Color::white(), 0);
        root = BuildScriptedRider({}, {0, 0, 0}, nullptr);
        ai = root->GetComponent<Motorcycle_Controller_AI>();
        Run(0.5f);  // settled on its tyres
    }
    void Run(float seconds) { test::RunFor(world, seconds); }
    Rigidbody& body() { return *ai->body; }
    // The wheel collider is what the speed volumes answer to, so most tests feed them this one. It
    // is found by its object name, and a renamed wheel would break the lookup.
    engine::Collider& frontWheel() {
        return *root->transform()
                    ->Find("front wheel")
                    ->gameObject()
                    ->GetComponent<engine::Collider>();
    }
    // The object gets no collider of its own, so physics never fires it and a test has to call
    // OnTriggerEnter itself.
    AI_Trigger* Volume(float speed) {
        auto* v = GameObject::Create("volume")->AddComponent<AI_Trigger>();
        v->speed = speed;
        return v;
    }

    // `track` must stay above `world`: members are initialised in the order they are declared, and
    // the reference binds to a part of `track`.
    test::TrackWorld track;
    engine::World& world = track.world;
    GameObject* root = nullptr;
    Motorcycle_Controller_AI* ai = nullptr;
};

TEST_F(RiderOnFlat, WaitsUntilTheRidersAreControllableThenRidesTowardsTheFinish) {
    const float z0 = body().position().z;
    Run(2);
    // The small tolerance allows for settling on the suspension but not for riding.
    EXPECT_NEAR(body().position().z, z0, 0.05f) << "it rode before the countdown ended";
    Motorcycle_Controller_AI::isControllable = true;
    Run(4);
    EXPECT_LT(body().position().z, z0 - 10) << "it rides towards -Z";
    const float pitch = Motorcycle_Controller_AI::PitchOf(body());
    // PitchOf reports 0 to 360, so a nose tilted to -2 reads as 358. Level therefore means either
    // end of the scale, with a hundredth of a degree to spare.
    EXPECT_TRUE(pitch <= 2.01f || pitch >= 357.99f) << "held level by the default range";
}

TEST_F(RiderOnFlat, RidesAtTheSpeedItsVolumeGives) {
    Motorcycle_Controller_AI::isControllable = true;
    float top[2] = {};
    // The second pass starts from the pace reached in the first, and six seconds let each speed
    // settle before it is sampled.
    for (int i = 0; i < 2; ++i) {
        ai->speed = i == 0 ? 25.0f : 35.0f;
        Run(6);
        // The rider travels towards -Z, so the sign is turned to get a positive speed.
        top[i] = -body().velocity().z;
    }
    // `speed` is a rate of wheel spin, not a road speed: multiplied by the wheel radius it gives
    // the pace over the ground.
    EXPECT_NEAR(top[0], 25 * kScriptedWheelRadius, 1.5f);
    EXPECT_NEAR(top[1], 35 * kScriptedWheelRadius, 1.5f);
}

// Each entry draws from the volume's current speed down to 25 less and stores the result back in
// the volume, so repeated entries can only lower it or leave it. Starting at 40, a first draw of
// 30 makes the next range 5 to 30.
TEST_F(RiderOnFlat, ARandomSpeedVolumeDrawsBelowTheSpeedItDrewLastTime) {
    for (float start : {40.0f, 60.0f, 30.0f}) {
        for (std::uint32_t seed : {1u, 7u, 99u}) {
            // Seeding the shared generator makes the draws repeatable, and several seeds keep the
            // bounds from holding by one lucky sequence.
            engine::Random::Shared().InitState(seed);
            AI_Trigger* v = Volume(start);
            v->isRandomSpeed = true;
            v->isAngleLimit = false;
            v->OnTriggerEnter(frontWheel());
            const float first = v->speed;
            EXPECT_GE(first, start - 25);
            EXPECT_LE(first, start);
            EXPECT_EQ(ai->speed, first);
            v->OnTriggerEnter(frontWheel());
            EXPECT_GE(v->speed, first - 25);
            EXPECT_LE(v->speed, first);
            EXPECT_EQ(ai->speed, v->speed);
            engine::Destroy(v->gameObject());
        }
    }
    // Without the random flag a volume keeps its speed however often it is entered.
    AI_Trigger* fixed = Volume(33);
    fixed->OnTriggerEnter(frontWheel());
    fixed->OnTriggerEnter(frontWheel());
    EXPECT_EQ(ai->speed, 33);
}

TEST_F(RiderOnFlat, AVolumeSetsTheSharedRangeAndIgnoresAnyOtherCollider) {
    AI_Trigger* v = Volume(50);
    v->minZ = -30;
    v->maxZ = 20;
    v->isAngleLimit = false;
    GameObject* other = GameObject::Create("front wheel");  // the player's wheel has the name
    auto* box = other->AddComponent<engine::BoxCollider>();
    // The collider is a stranger that merely bears the right name, so a volume has to check that
    // the wheel belongs to a scripted rider.
    v->OnTriggerEnter(*box);
    EXPECT_EQ(ai->speed, 40) << "the template's speed";
    EXPECT_EQ(Motorcycle_Controller_AI::minAngleZ, -2);
    v->OnTriggerEnter(*ai->body->gameObject()->GetComponent<engine::Collider>());  // not a wheel
    EXPECT_EQ(ai->speed, 40);
    // Only now are the speed and the whole range taken over. The speed goes to this rider alone,
    // while the range and its on/off flag are static and apply to each scripted rider.
    v->OnTriggerEnter(frontWheel());
    EXPECT_EQ(ai->speed, 50);
    EXPECT_EQ(Motorcycle_Controller_AI::minAngleZ, -30);
    EXPECT_EQ(Motorcycle_Controller_AI::maxAngleZ, 20);
    EXPECT_FALSE(Motorcycle_Controller_AI::isAngleLimit);
}

TEST_F(RiderOnFlat, AnEndPointStopsTheRiderUprightMovingOnlyUpAndDown) {
    Motorcycle_Controller_AI::isControllable = true;
    Run(3);
    // The engine sounds must be on beforehand, or finding them off after the stop would prove
    // nothing.
    for (auto* s : {ai->bike_idle.get(), ai->bike_race.get(), ai->bike_accelerate.get()})
        ASSERT_TRUE(s->enabled());
    AI_Trigger* end = Volume(40);
    end->isEndPoint = true;
    end->OnTriggerEnter(frontWheel());
    EXPECT_TRUE(ai->brake);
    EXPECT_TRUE(ai->reachedEndPoint);
    EXPECT_FALSE(ai->enabled());
    for (auto* s : {ai->bike_idle.get(), ai->bike_race.get(), ai->bike_accelerate.get()})
        EXPECT_FALSE(s->enabled()) << s->gameObject()->name();
    std::vector<Rigidbody*> bodies;
    root->GetComponentsInChildren<Rigidbody>(bodies, true);
    ASSERT_GE(bodies.size(), 3u);
    // Each body except the last in the list must have the same constraints. Writing the bound as
    // `i + 1` also avoids wrapping round below zero on an empty list.
    for (std::size_t i = 0; i + 1 < bodies.size(); ++i)
        EXPECT_EQ(static_cast<int>(bodies[i]->constraints()), 122)
            << bodies[i]->gameObject()->name();
    // The pose is noted right after the stop and compared two seconds later. Only x, z and pitch
    // are compared, since the height may still change.
    const Vector3 at = body().position();
    const float pitch = Motorcycle_Controller_AI::PitchOf(body());
    Run(2);
    EXPECT_NEAR(body().position().z, at.z, 0.01f);
    EXPECT_NEAR(body().position().x, at.x, 0.01f);
    EXPECT_NEAR(Motorcycle_Controller_AI::PitchOf(body()), pitch, 0.01f);
    // Still the riders' shared switch is on: the other rider rides on to its own end point.
    EXPECT_TRUE(Motorcycle_Controller_AI::isControllable);
}

// The volume starts a routine that holds the pitch while the riders are still waiting, and its
// handle tests true for as long as the routine runs.
TEST_F(RiderOnFlat, TheClampRoutineHoldsTheRangeUntilTheRidersAreControllable) {
    AI_Trigger* v = Volume(40);
    v->minZ = -10;
    v->maxZ = 10;
    v->OnTriggerEnter(frontWheel());
    ASSERT_TRUE(v->tempAngleLimitWhenAIScriptDisable);
    // Tipping the bike to 40 three times shows that the routine keeps pulling it back to 10,
    // rather than correcting it once on entry.
    for (int pass = 0; pass < 3; ++pass) {
        Motorcycle_Controller_AI::SetPitch(body(), 40);
        Run(0.04f);
        EXPECT_NEAR(Motorcycle_Controller_AI::PitchOf(body()), 10, 0.5f);
        EXPECT_TRUE(v->tempAngleLimitWhenAIScriptDisable) << "ended while waiting";
    }
    // Once the riders are controllable the routine has to end by itself and clear its handle.
    Motorcycle_Controller_AI::isControllable = true;
    Run(0.04f);
    EXPECT_FALSE(v->tempAngleLimitWhenAIScriptDisable);
    // Entering again stops nothing that is gone and starts a new one.
    Motorcycle_Controller_AI::isControllable = false;
    v->OnTriggerEnter(frontWheel());
    EXPECT_TRUE(v->tempAngleLimitWhenAIScriptDisable);
}

TEST_F(RiderOnFlat, TurnedOverItLetsGoOfTheThrottleUntilRighted) {
    Motorcycle_Controller_AI::isControllable = true;
    // With the range of 2 degrees from SetUp still on, the steep pitches set below could be pulled
    // back.
    Motorcycle_Controller_AI::isAngleLimit = false;
    struct Case {
        float pitch;
        bool throttle;
    } cases[] = {{0, true}, {90, true}, {120, false}, {180, false}, {199, false}, {250, true}};
    for (const Case& c : cases) {
        // The component is switched off and stepped once by hand, with no world step in between,
        // so the decision is made at exactly the pitch just set.
        ai->SetEnabled(false);
        Motorcycle_Controller_AI::SetPitch(body(), c.pitch);
        EXPECT_NEAR(Motorcycle_Controller_AI::PitchOf(body()), c.pitch, 0.01f);
        ai->FixedUpdate();
        EXPECT_EQ(ai->accelerate, c.throttle) << c.pitch;
    }
}

TEST_F(RiderOnFlat, AFinishStopMeantForItDisablesOnlyItsRider) {
    auto* stop = GameObject::Create("stop")->AddComponent<DisableAiBikerAtFinnishLine>();
    // With no rider assigned, the call has to return without touching anything.
    stop->OnTriggerEnter(*ai->body->gameObject()->GetComponent<engine::Collider>());
    EXPECT_TRUE(ai->enabled()) << "no rider set";
    stop->motor = ai;
    // The wheel belongs to the right rider but lacks the tag, so it must not stop him; the body's
    // collider does so just below.
    stop->OnTriggerEnter(frontWheel());  // untagged
    EXPECT_TRUE(ai->enabled());
    stop->OnTriggerEnter(*ai->body->gameObject()->GetComponent<engine::Collider>());
    EXPECT_FALSE(ai->enabled());
}

// The flag isIenumWorkingOnLastState remembers across the pause that the routine was running. The
// resume uses it to start the routine again and then clears it.
TEST_F(RiderOnFlat, ThePauseStopsTheSliderRoutineAndTheResumeStartsItAgain) {
    ASSERT_TRUE(ai->AISliderValue_temp);
    ai->OnApplicationPause(true);
    EXPECT_FALSE(ai->AISliderValue_temp);
    EXPECT_TRUE(ai->isIenumWorkingOnLastState);
    ai->OnApplicationPause(false);
    EXPECT_TRUE(ai->AISliderValue_temp);
    EXPECT_FALSE(ai->isIenumWorkingOnLastState);
}

// A multiplayer race on a desert level as the game builds it.
class Race : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshLaunch(); }
    void TearDown() override { runtime.reset(); }
    // The mode, environment and level are stored before the scene is loaded, so that the scene is
    // built from them. A test may call this several times and gets a new world each time.
    void Load(int level, int mode) {
        PrefrencesManager& p = PrefrencesManager::Shared();
        p.lastSelectedMode = mode;
        p.lastSelecteEnvironment = 0;
        p.lastSelecteLevel = level;
        // The explicit reset matters: plain assignment would build the new runtime before
        // destroying the old one, and the two would overlap.
        runtime.reset();  // one world at a time
        runtime = std::make_unique<engine::EngineRuntime>();
        RegisterGameScenes(world().scenes());
        world().scenes().LoadSceneNow(GameplaySceneOf(0));
        Run(0.1f);
    }
    engine::World& world() { return runtime->world(); }
    void Run(float seconds) { test::RunFor(world(), seconds); }
    // Lists active riders by default; passing true adds those the level holds but has switched
    // off.
    std::vector<Motorcycle_Controller_AI*> Riders(bool includeInactive = false) {
        std::vector<Motorcycle_Controller_AI*> out;
        world().FindObjectsOfType<Motorcycle_Controller_AI>(out, includeInactive);
        return out;
    }
    // Steps at most 500 frames of 0.02 s, so a countdown that has not ended within 10 seconds of
    // game time is a failure and not an endless loop.
    void RunUntilStart() {
        for (int i = 0; i < 500 && !GameManager::instance->isStart; ++i)
            world().Frame(0.02f);
        ASSERT_TRUE(GameManager::instance->isStart);
    }
    std::unique_ptr<engine::EngineRuntime> runtime;
};

TEST_F(Race, TheRidersRaceOnlyInTheMultiplayerMode) {
    struct Case {
        int mode;
        std::size_t riders;
    } cases[] = {{1, 0}, {2, 2}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        Load(0, c.mode);
        // Both counts are needed: the riders are present in each mode, and only mode 2 leaves them
        // active.
        EXPECT_EQ(Riders(true).size(), 2u) << "the level holds them in every mode";
        EXPECT_EQ(Riders().size(), c.riders) << "mode " << c.mode;
    }
}

TEST_F(Race, TheRidersWaitForTheCountdownAndShowTheirProgressBesideThePlayers) {
    Load(0, 2);
    std::vector<Motorcycle_Controller_AI*> riders = Riders();
    ASSERT_EQ(riders.size(), 2u);
    std::vector<float> z;
    for (auto* r : riders)
        z.push_back(r->body->position().z);
    Run(1.0f);
    // Confirms that the countdown is still running after this second, without which the check for
    // standing still would mean nothing.
    ASSERT_FALSE(GameManager::instance->isStart);
    for (std::size_t i = 0; i < riders.size(); ++i)
        EXPECT_NEAR(riders[i]->body->position().z, z[i], 0.1f) << "rode during the countdown";
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    ASSERT_TRUE(hud && hud->_collectable_slider);
    for (auto* r : riders) {
        // The progress sliders must hang under the same parent as the player's, so that they share
        // its place on the screen.
        ASSERT_TRUE(r->AISlider) << r->extraAIname;
        EXPECT_EQ(r->AISlider->transform()->parent(),
                  hud->_collectable_slider->transform()->parent());
        EXPECT_NEAR(r->AISlider->value(), 0, 0.02f);
    }
    // Rows are compared by their position on screen, because two sliders under one parent could
    // still be drawn over each other.
    auto rowOf = [](Motorcycle_Controller_AI* r) {
        return r->AISlider->gameObject()->GetComponent<engine::RectTransform>()->screenRect().y;
    };
    EXPECT_NE(rowOf(riders[0]), rowOf(riders[1])) << "one row each";
    RunUntilStart();
    Run(5);
    for (std::size_t i = 0; i < riders.size(); ++i) {
        EXPECT_LT(riders[i]->body->position().z, z[i] - 20);
        // The limit equals the tolerance allowed at the start line, so a slider that never moved
        // cannot pass.
        EXPECT_GT(riders[i]->AISlider->value(), 0.02f);
        // The slider is compared with the rider's own progress, and the tolerance leaves room for
        // it to trail a little.
        EXPECT_NEAR(riders[i]->AISlider->value(), riders[i]->Progress(), 0.02f);
    }
}

TEST_F(Race, BothRidersRoundDesertOneToTheirEndPoints) {
    Load(0, 2);
    RunUntilStart();
    // Allows up to 6000 frames of 0.02 s, which is 120 seconds of game time, and stops as soon as
    // both riders are done.
    for (int i = 0; i < 120 * 50; ++i) {
        world().Frame(0.02f);
        // An empty list of riders would leave this true and end the loop at once; the count after
        // the loop catches that.
        bool all = true;
        for (auto* r : Riders())
            all = all && r->reachedEndPoint;
        if (all) break;
    }
    std::vector<Motorcycle_Controller_AI*> riders = Riders();
    ASSERT_EQ(riders.size(), 2u);
    for (auto* r : riders) {
        EXPECT_TRUE(r->reachedEndPoint) << r->extraAIname << " at " << r->Progress();
        // Crossing the finish and reaching the end point are recorded separately, and a rider has
        // to have done both.
        EXPECT_TRUE(r->crossedFinish) << r->extraAIname;
        EXPECT_GT(r->Progress(), 0.95f) << "stopped just past the finish";
        // Turns the world's up direction by the bike's rotation. A y above 0.9 means that it leans
        // less than about 26 degrees in any direction.
        const Vector3 up = r->body->rotation() * Vector3::up();
        EXPECT_GT(up.y, 0.9f) << "stopped upright";
    }
    // The two riders must record different finish times, so they cannot have ridden in step.
    EXPECT_NE(riders[0]->finishClock, riders[1]->finishClock) << "a race, not a parade";
}

}  // namespace
}  // namespace game
