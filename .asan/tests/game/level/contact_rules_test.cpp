/*
 * Checks what the rider's BodyTrigger does when it meets each kind of tagged volume. Most tests
 * build a trigger volume far above the track, hand it straight to OnTriggerEnter, OnTriggerStay or
 * OnTriggerExit, and then read the effect in the run, the display, the saved record or the bike's
 * body. The checkpoint test instead lets the bike ride into the flag, and the unlock table calls
 * UnlockAfterFinish directly on the shared record. The camera flags and the last checkpoint are
 * static, so tests that touch them set or lower them on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/input.h"
#include "game/level/body_trigger.h"
#include "game/level/checkpoint.h"
#include "tests/game/level/run_fixture.h"

using namespace engine;
using namespace game;

namespace {

class ContactRules : public test::TrackRunTest {
  protected:
    // The base SetUp must run first, because it provides the bike whose child is looked up here.
    // If an assertion fails, GoogleTest skips the test body, so the tests can use body without
    // checking it for null.
    void SetUp() override {
        test::TrackRunTest::SetUp();
        Transform* t = bike->transform()->Find("PlayerCollider");
        ASSERT_NE(t, nullptr);
        body = t->gameObject()->GetComponent<BodyTrigger>();
        ASSERT_NE(body, nullptr);
    }
    // A volume tagged `tag`, high above the track so only the calls of the test reach it.
    Collider& Volume(const std::string& tag, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(tag + " volume", parent);
        o->SetTag(tag);
        o->transform()->SetPosition({0, 200, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        return *box;
    }
    // Returns a reference into the record, not a copy, so a test that assigns to it changes what
    // the game code reads next. Index 0 of mode is the mode numbered 1.
    Star& stars() { return record().mode.at(0).enviroment.at(0).levels.at(0).totalStar; }

    BodyTrigger* body = nullptr;
};

}  // namespace

TEST_F(ContactRules, CrossingTheFinishWinsStopsTheBikeUnlocksAndEarnsTheFinishStar) {
    // Cleared first, so the star read further down can only have been earned by this contact.
    stars().star = {0, 0, 0};
    const int unique = record().uniqueLevels;
    ASSERT_EQ(record().mode[0].enviroment[0].levels[1].levelUnlocked, 0);
    body->OnTriggerEnter(Volume("Finish"));
    EXPECT_TRUE(run->isWin);
    EXPECT_TRUE(run->isCompleteCallDone);
    EXPECT_EQ(record().mode[0].enviroment[0].levels[1].levelUnlocked, 1);
    EXPECT_EQ(record().uniqueLevels, unique + 1);
    EXPECT_EQ(stars().star[0], 1);  // desert 1's first contract: cross the finish line
    // Entering again counts nothing twice.
    body->OnTriggerEnter(Volume("Finish"));
    EXPECT_EQ(record().uniqueLevels, unique + 1);
}

TEST_F(ContactRules, AFinishWithTheBikeAlreadyDownDoesNothing) {
    const int unique = record().uniqueLevels;
    // The crash has to come before the contact: the test is about a finish line touched by a bike
    // that is already down.
    bike->Death();
    body->OnTriggerEnter(Volume("Finish"));
    EXPECT_FALSE(run->isWin);
    EXPECT_FALSE(run->isCompleteCallDone);
    EXPECT_EQ(record().uniqueLevels, unique);
    EXPECT_EQ(record().mode[0].enviroment[0].levels[1].levelUnlocked, 0);
}

TEST(FinishUnlocks, FollowTheTableOfEnvironmentsAndLevels) {
    struct Case {
        const char* what;
        // mode is numbered from 1, while env and level are indexes from 0. Desert 20 in mode 1 is
        // therefore {1, 0, 19}, stored at mode[0].enviroment[0].levels[19].
        int mode, env, level;
        int unlockedEnv, unlockedLevel;  // the level entry that opens (-1: none)
        int openedEnv;                   // the environment that opens (-1: none)
        bool played;                     // the finished level is marked played
        bool counted;                    // uniqueLevels grows
        bool refused = false;            // the record lacks the entry: nothing changes
    };
    const Case cases[] = {
        {"desert 1", 1, 0, 0, 0, 1, -1, false, true},
        {"desert 19", 2, 0, 18, 0, 19, -1, false, true},
        {"desert 20 opens the lava", 1, 0, 19, -1, -1, 1, true, true},
        {"lava 9", 3, 1, 8, 1, 9, -1, false, true},
        {"lava 10 opens the snow", 1, 1, 9, -1, -1, 2, true, true},
        {"snow 10 opens nothing", 1, 2, 9, -1, -1, -1, true, true},
        {"city 1", 1, 3, 0, 3, 1, -1, false, true},
        {"city 2 has no next entry", 1, 3, 1, -1, -1, -1, false, false, true},
        {"the bet race has no list", 4, 0, 0, -1, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FreshLaunch();
        PrefrencesManager& r = PrefrencesManager::Shared();
        // A full copy taken before the call. r refers to the shared record itself, so the loops
        // below compare the changed record with this earlier state.
        const PrefrencesManager before = r;
        bool refused = false;
        // The exception is caught rather than expected with a macro, so that a refused row still
        // goes through the comparisons below and shows that nothing was changed before the throw.
        try {
            BodyTrigger::UnlockAfterFinish(r, c.mode, c.env, c.level);
        } catch (const std::out_of_range&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(r.uniqueLevels, before.uniqueLevels + (c.counted ? 1 : 0));
        // Compare every flag of every mode with the record before.
        for (std::size_t m = 0; m < r.mode.size(); ++m)
            for (std::size_t e = 0; e < r.mode[m].enviroment.size(); ++e) {
                // Turns the mode number into an index. For "city 1", mode 1 matches m = 0, and the
                // only flag expected to open is levels[1] of environment 3.
                const bool thisMode = static_cast<int>(m) == c.mode - 1;
                const auto& env = r.mode[m].enviroment[e];
                EXPECT_EQ(env.environmentUnlocked,
                          thisMode && static_cast<int>(e) == c.openedEnv
                              ? 1
                              : before.mode[m].enviroment[e].environmentUnlocked);
                for (std::size_t l = 0; l < env.levels.size(); ++l) {
                    // A row with -1 matches no index, so its levels are all expected to keep the
                    // unlock flag they had.
                    const bool next = thisMode && static_cast<int>(e) == c.unlockedEnv &&
                                      static_cast<int>(l) == c.unlockedLevel;
                    const bool finished =
                        thisMode && static_cast<int>(e) == c.env && static_cast<int>(l) == c.level;
                    const Level& was = before.mode[m].enviroment[e].levels[l];
                    EXPECT_EQ(env.levels[l].levelUnlocked, next ? 1 : was.levelUnlocked)
                        << "mode " << m << " env " << e << " level " << l;
                    // A row with played false expects the old value here, not false: finishing
                    // desert 1 must leave the played mark as it was.
                    EXPECT_EQ(env.levels[l].isLevelPlayed,
                              finished && c.played ? true : was.isLevelPlayed);
                }
            }
    }
}

TEST_F(ContactRules, ACheckpointBecomesTheRespawnPointOnceAndStartsItsFlag) {
    GameObject* flag = BuildCheckpointFlag();
    flag->transform()->SetPosition({0, 0, -30});
    // A short run before the throttle is pressed, to show that the flag's animation waits for the
    // bike and does not start by itself.
    Run(0.1f);
    auto* animator = flag->GetComponent<Animator>();
    ASSERT_FALSE(animator->enabled());
    bike->input->AccelerateDown();
    Run(3);
    EXPECT_EQ(Checkpoint::lastPoint.get(), flag->transform());
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(flag->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(run->checkpoint_audioclip->isPlaying());
    // Riding through it again (after a respawn behind it) leaves the respawn point alone.
    GameObject* other = GameObject::Create("later checkpoint");
    // Stands in for a checkpoint reached later. If the flag fired a second time, it would
    // overwrite this point and the last check would fail.
    Checkpoint::lastPoint = other->transform();
    // Back to z = 0, turned to face -Z, so the flag at z = -30 lies ahead again.
    bike->Enable({0, 0.2f, 0}, Quaternion::Euler(0, 180, 0), false);
    bike->input->AccelerateDown();
    Run(3);
    // Proves that the bike did pass the flag. Without this, a bike that stopped short would also
    // leave lastPoint alone and the next check would mean nothing.
    EXPECT_LT(bike->transform()->position().z, -35);
    EXPECT_EQ(Checkpoint::lastPoint.get(), other->transform());
}

TEST_F(ContactRules, ACollectableCountsForTheRunAndForGoodEvenIfItsIconNeverArrives) {
    stars().star = {0, 0, 0};
    display->_collectable_image_template = nullptr;  // no icon at all
    // The record's count may start above zero, so it is compared with its earlier value, while the
    // run's own counters are expected to read exactly 1.
    const int lifetime = record().zorviFuelCount;
    Collider& can = Volume("collectables");
    body->OnTriggerEnter(can);
    EXPECT_EQ(display->_collectables_index, 1);
    EXPECT_EQ(run->zorviFuel, 1);
    EXPECT_EQ(record().zorviFuelCount, lifetime + 1);
    EXPECT_FALSE(can.gameObject()->activeSelf());
    EXPECT_EQ(stars().star[1], 1);  // desert 1's second contract: pick up a collectable
}

TEST_F(ContactRules, ForcedDeathCrashesOnlyARiderStillOnTheBike) {
    GameObject* fire = body->fireObject.get();
    ASSERT_NE(fire, nullptr);
    // Lit by hand, so that the contact has something to put out.
    fire->SetActive(true);
    body->OnTriggerEnter(Volume("ForcedDeath"));
    EXPECT_TRUE(bike->isdead);
    EXPECT_FALSE(fire->activeSelf());
    // Down already: nothing more happens.
    fire->SetActive(true);
    // The fire, lit again just above, acts as a marker: if the contact were handled for a dead
    // rider, it would go out as it did the first time.
    body->OnTriggerEnter(Volume("ForcedDeath"));
    EXPECT_TRUE(fire->activeSelf());
}

TEST_F(ContactRules, TheAngleFlagIsClearedOnlyByTheBodyThatRaisedIt) {
    GameObject* second = GameObject::Create("second body", bike->transform());
    auto* other = second->AddComponent<BodyTrigger>();
    // Gives the added component a few frames before its callbacks are called by hand.
    Run(0.05f);
    Collider& angle = Volume("differentCameraAngle");
    body->OnTriggerEnter(angle);
    EXPECT_TRUE(BodyTrigger::isDifferentAngles);
    // Both bodies share one static flag, so the exit of the body that did not raise it is tried
    // first and must leave it up.
    other->OnTriggerExit(angle);
    EXPECT_TRUE(BodyTrigger::isDifferentAngles);
    body->OnTriggerExit(angle);
    EXPECT_FALSE(BodyTrigger::isDifferentAngles);
}

TEST_F(ContactRules, CameraVolumesRaiseTheirFlagsUntilLeftAndARespawnClearsThem) {
    struct Case {
        const char* tag;
        bool* flag;
        bool clearedByRespawn;
    };
    const Case cases[] = {{"camOffset", &BodyTrigger::isCamDtisance, true},
                          {"differentCameraAngle", &BodyTrigger::isDifferentAngles, true},
                          {"startingCamera", &BodyTrigger::startingCamera, false},
                          {"reversecamera", &BodyTrigger::reverrseCamera, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Collider& v = Volume(c.tag);
        body->OnTriggerEnter(v);
        EXPECT_TRUE(*c.flag);
        body->OnTriggerExit(v);
        EXPECT_FALSE(*c.flag);
        // The exit has just lowered the flag, so it is raised again. This time no exit follows,
        // and only the respawn can clear it.
        body->OnTriggerEnter(v);
        run->_bike_spawn();
        // startingCamera is the one flag expected to survive the respawn. The flags are static, so
        // it is lowered by hand afterwards and cannot leak into another row or test.
        EXPECT_EQ(*c.flag, !c.clearedByRespawn);
        *c.flag = false;
    }
}

TEST_F(ContactRules, ABlastVolumeGoesOffOnceWithItsEffectForFiveSeconds) {
    Collider& tnt = Volume("blast");
    // Moved away from the default spot, so the distance check below shows that the effect appears
    // where the volume is.
    tnt.transform()->SetPosition({0, 50, -20});
    body->OnTriggerEnter(tnt);
    EXPECT_FALSE(tnt.gameObject()->activeSelf());
    EXPECT_TRUE(run->_blast_sound->isPlaying());
    GameObject* effect = GameObject::Find("explosion");
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(Vector3::Distance(effect->transform()->position(), {0, 50, -20}), 1e-3f);
    // 4.9 s and then 0.2 s more bracket the five seconds: the effect must still exist at 4.9 s and
    // be gone by 5.1 s.
    Run(4.9f);
    EXPECT_NE(GameObject::Find("explosion"), nullptr);
    Run(0.2f);
    EXPECT_EQ(GameObject::Find("explosion"), nullptr);
}

TEST_F(ContactRules, APipeTurnsSeeThroughWhileTheRiderIsInside) {
    GameObject* pipe = BuildPipe(20);
    auto* tube = pipe->GetComponent<MeshRenderer>();
    // Remembered so that leaving the pipe can be checked to restore this very material.
    const auto own = tube->sharedMaterial();
    Collider* inside = pipe->transform()->GetChild(0)->gameObject()->GetComponent<Collider>();
    LogCapture log;
    body->OnTriggerEnter(*inside);
    EXPECT_EQ(tube->sharedMaterial(), run->unlitMaterialAtlas);
    body->OnTriggerExit(*inside);
    EXPECT_EQ(tube->sharedMaterial(), own);
    EXPECT_TRUE(log.Contains("Coming Hereee"));
}

TEST_F(ContactRules, PushVolumesMoveTheBikeWithinItsPlaneAndAFlyVolumeLiftsWithoutLaunching) {
    Rigidbody* rb = bike->rgdbdy.get();
    rb->SetVelocity({0, 0, -5});
    body->OnTriggerEnter(Volume("right"));
    EXPECT_NEAR(rb->velocity().y, 0.5f, 1e-4f);  // five tenths of "up"
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);

    Collider& fly = Volume("fly");
    float top = 0;
    for (int step = 0; step < 100; ++step) {  // two seconds inside
        // The volume hangs far from the bike, so the test calls the stay callback itself, once
        // before each 20 ms step.
        body->OnTriggerStay(fly);
        top = std::fmax(top, rb->velocity().magnitude());
        world.Frame(0.02f);
    }
    EXPECT_GT(rb->velocity().y, 5);  // it does lift
    // The speed measured is the whole velocity, not just the rise. The bike came in at 5 m/s along
    // the track, and the extra 6 leaves room for that.
    EXPECT_LE(top, BodyTrigger::kFlyMaxRise + 6);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
    EXPECT_LT(bike->transform()->position().y, 40);
}
