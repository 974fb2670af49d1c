/*
 * Steps a world in fixed frames of 0.02 s and compares live particle counts with rate times time,
 * bounded by lifetime and by the particle cap. Playback moves between playing, paused, emitting
 * and stopped, and the tests check which of these still age particles and which still add new
 * ones. Systems start playing as soon as they are added, so settings that matter at time zero need
 * a stop and a new play. Quality level and time scale are static state shared between tests and
 * are put back after use.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"

namespace engine {
namespace {

// Particles simulate in the world's frame whichever backend runs, so these run headless.
class ParticleTest : public ::testing::Test {
  protected:
    // The exact counts in these tests rely on level 2 leaving the emission rate as set. The level
    // is set again on the way out because one test lowers it to 0.
    ParticleTest() { QualitySettings::SetQualityLevel(2); }
    ~ParticleTest() override { QualitySettings::SetQualityLevel(2); }

    // The system is already playing when the rate and lifetime are set, but no frame has run yet,
    // so nothing has been emitted with the defaults.
    ParticleSystem* Make(float rate, float lifetime) {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        return ps;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. Without it a quotient such as 29.999 would be
        // cut to 29 and the run would end one frame early.
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(0.02f);
    }
    World world;
};

TEST_F(ParticleTest, RateTimesTimeUntilLifetimeThenSteady) {
    ParticleSystem* ps = Make(10, 2);
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    // At 10 per second and a life of 2 s the count climbs to 20, then births and deaths balance
    // and it stays there.
    struct Step {
        float seconds;
        int count;
    } steps[] = {{0.5f, 5}, {0.5f, 10}, {1.0f, 20}, {1.0f, 20}, {3.0f, 20}};
    float t = 0;
    for (const Step& s : steps) {
        Run(s.seconds);
        t += s.seconds;
        EXPECT_EQ(ps->particleCount(), s.count) << "after " << t << " s";
    }
}

TEST_F(ParticleTest, MaxParticlesCapsEmissionAndEmit) {
    ParticleSystem* ps = Make(100, 10);
    ps->maxParticles = 30;
    Run(1);
    EXPECT_EQ(ps->particleCount(), 30);
    // The cap holds for direct emission as well: the system is full at 30, so none of the ten are
    // added.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, StopLetsParticlesDieAndClearRemovesThem) {
    ParticleSystem* ps = Make(10, 1);
    Run(1);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);  // the oldest half died, none replaced them
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesCountsAndPositions) {
    ParticleSystem* ps = Make(10, 5);
    ps->startSpeed = 3;
    Run(1);
    ASSERT_EQ(ps->particleCount(), 10);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    // A copy, so it keeps the old value while the world runs on. The start speed of 3 would show
    // any movement.
    const Vector3 before = ps->particles()[0].position;
    Run(1);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->particles()[0].position, before);
    ps->Play();
    Run(1);
    // Ten from before the pause and ten after it. The paused second neither aged nor added
    // particles, and no particle is near its 5 s life.
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, EmitAddsAtOnceInAnyState) {
    ParticleSystem* ps = Make(0, 1);
    ps->Stop();
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    // A stopped system still ages what it holds, so the seven die when their 1 s life is over.
    Run(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, NonLoopingEmitsForItsDurationThenStops) {
    ParticleSystem* ps = Make(10, 0.5f);
    ps->loop = false;
    ps->duration = 1;
    ps->bursts = {{0, 5}};
    // Play began inside Make, before the burst and duration were set. Clearing and playing again
    // starts the cycle from zero with the new values.
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    Run(0.02f);
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at 0 s (the rate adds its first at 0.1 s)
    Run(1.0f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles still live
    // Emission ends at 1 s and the youngest particle lives 0.5 s more. By now 1.62 s have passed,
    // so the system has run dry and stops by itself.
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, LoopingBurstsRepeatEachCycle) {
    ParticleSystem* ps = Make(0, 10);
    ps->duration = 1;
    // Four particles half a second into each 1 s cycle, so at 0.5 s and 1.5 s. The checks at 0.4,
    // 0.6 and 1.6 s see 0, 4 and 8, as a 10 s life lets none die.
    ps->bursts = {{0.5f, 4}};
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.2f);
    EXPECT_EQ(ps->particleCount(), 4);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleTest, QualityDensityScalesTheRateButNotEmit) {
    QualitySettings::SetQualityLevel(0);
    const float density = QualitySettings::current().particleDensity;
    ParticleSystem* ps = Make(100, 10);
    Run(1);
    // A tolerance of one particle, since rate times density need not come to a whole number.
    EXPECT_NEAR(ps->particleCount(), 100 * density, 1.0);
    const int before = ps->particleCount();
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), before + 10);
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = Make(10, 5);
    Run(1);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(1);
    EXPECT_EQ(ps->particleCount(), 0);  // not simulated while inactive
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Run(1);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, FollowsScaledTime) {
    ParticleSystem* ps = Make(10, 5);
    Time::SetTimeScale(0.5f);
    Run(1);
    // Fifty frames at half speed are 0.5 s of scaled time, which gives 5 particles at 10 per
    // second.
    EXPECT_EQ(ps->particleCount(), 5);
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, StartDelayHoldsOnlyTheFirstCycle) {
    ParticleSystem* ps = Make(10, 10);
    ps->startDelay = 0.5f;
    // The delay was set after the system had started, so it is restarted to begin its first cycle
    // with the delay in force.
    ps->duration = 1;
    ps->Stop();
    ps->Play();
    Run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isEmitting());
    Run(0.1f);
    EXPECT_TRUE(ps->isEmitting());
    Run(2);  // two whole cycles, no pause between them
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, GravityPullsWorldParticlesDown) {
    ParticleSystem* ps = Make(0, 10);
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->transform()->SetPosition({0, 10, 0});
    ps->Emit(1);
    Run(1);
    ASSERT_EQ(ps->particleCount(), 1);
    // Semi-implicit steps land a little past the exact 4.9 m.
    EXPECT_NEAR(ps->particles()[0].position.y, 10 - 4.9f, 0.15f);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleSystem* a = Make(0, 5);
    ParticleSystem* b = Make(0, 5);
    // Both seeds are set before the first particle is emitted. The speed variation makes the
    // velocities depend on the random numbers, otherwise equal values would prove nothing.
    a->randomSeed = b->randomSeed = 1234;
    a->startSpeedVariation = b->startSpeedVariation = 0.5f;
    a->Emit(20);
    b->Emit(20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

}  // namespace
}  // namespace engine
