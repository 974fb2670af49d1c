// Resting bodies sleep and wake: a crate that has lain still for two seconds stops being
// simulated (and stays exactly where it lay), and everything that should move it again does.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class SleepTest : public PhysicsTest {
  public:  // the cases below act on the crate
    using PhysicsTest::Box;
    // A crate dropped onto a slab of ground at `at`, left until it sleeps.
    Rigidbody* RestingCrate(Vector3 at = Vector3::zero()) {
        groundObject = Box("ground", at + Vector3(0, -0.5f, 0), {6, 1, 6}, 0);
        crate =
            Box("crate", at + Vector3(0, 0.6f, 0), Vector3::one(), 2)->GetComponent<Rigidbody>();
        Steps(10);
        EXPECT_FALSE(crate->IsSleeping()) << "asleep while it still settles";
        for (int i = 0; i < 300 && !crate->IsSleeping(); ++i)
            Steps(1);
        EXPECT_TRUE(crate->IsSleeping()) << "still awake six seconds after landing";
        return crate;
    }
    GameObject* groundObject = nullptr;
    Rigidbody* crate = nullptr;
};

TEST_F(SleepTest, ARestingBodySleepsWhereItLayAndAKinematicOneNever) {
    auto* lift = Box("lift", {5, 3, 0}, Vector3::one(), 1)->GetComponent<Rigidbody>();
    lift->SetIsKinematic(true);
    lift->SetUseGravity(false);
    RestingCrate();
    const Vector3 lay = crate->transform()->position();
    EXPECT_NEAR(lay.y, 0.5f, 0.02f);
    Steps(100);
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(crate->transform()->position().y, lay.y);  // not a hair of jitter
    EXPECT_EQ(crate->velocity().y, 0.0f);
    EXPECT_FALSE(lift->IsSleeping());
}

TEST_F(SleepTest, WhatMovesASleepingBodyWakesIt) {
    struct Case {
        const char* name;
        std::function<void(SleepTest&, Vector3 at)> act;
        bool moves;  // the crate is off its resting place, or turned, soon after it woke
    };
    const Case cases[] = {
        {"a push",
         [](SleepTest& t, Vector3) {
             t.crate->AddForce({0, 0, 400});
         },
         true},
        {"a push at a point",
         [](SleepTest& t, Vector3 at) {
             t.crate->AddForceAtPosition({0, 400, 0}, at + Vector3(0.5f, 0.5f, 0));
         },
         true},
        {"a spin",
         [](SleepTest& t, Vector3) {
             t.crate->AddTorque({0, 60, 0});
         },
         true},
        {"a velocity",
         [](SleepTest& t, Vector3) {
             t.crate->SetVelocity({1, 0, 0});
         },
         true},
        {"lifted by its transform",
         [](SleepTest& t, Vector3 at) { t.crate->transform()->SetPosition(at + Vector3(0, 2, 0)); },
         true},
        {"moved by the body",
         [](SleepTest& t, Vector3 at) { t.crate->MovePosition(at + Vector3(0, 2, 0)); }, true},
        {"the ground switched off",
         [](SleepTest& t, Vector3) {
             t.groundObject->GetComponent<BoxCollider>()->SetEnabled(false);
         },
         true},
        {"the ground lowered",
         [](SleepTest& t, Vector3 at) {
             t.groundObject->transform()->SetPosition(at + Vector3(0, -1.5f, 0));
         },
         true},
        {"a crate falling onto it",
         [](SleepTest& t, Vector3 at) {
             t.Box("second", at + Vector3(0, 3, 0), Vector3::one(), 2);
         },
         false},  // woken by the landing, pressed down a few millimetres
        {"a heavier mass", [](SleepTest& t, Vector3) { t.crate->SetMass(5); }, false},
        {"WakeUp", [](SleepTest& t, Vector3) { t.crate->WakeUp(); }, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at{x += 20, 0, 0};  // each case on a slab of its own
        RestingCrate(at);
        const Vector3 lay = crate->transform()->position();
        const Quaternion turn = crate->transform()->rotation();
        c.act(*this, at);
        bool woke = false;
        for (int i = 0; i < 50 && !woke; ++i) {
            Steps(1);
            woke = !crate->IsSleeping();
        }
        EXPECT_TRUE(woke);
        Steps(10);
        const bool moved = (crate->transform()->position() - lay).magnitude() > 0.05f ||
                           Quaternion::Angle(turn, crate->transform()->rotation()) > 3.0f;
        EXPECT_EQ(moved, c.moves) << (crate->transform()->position() - lay).magnitude() << " m, "
                                  << Quaternion::Angle(turn, crate->transform()->rotation())
                                  << " deg";
    }
}

TEST_F(SleepTest, ANothingLeavesItAsleepAndSleepStopsItAtOnce) {
    RestingCrate();
    crate->AddForce(Vector3::zero());
    crate->SetVelocity(Vector3::zero());
    Steps(1);
    EXPECT_TRUE(crate->IsSleeping());

    crate->SetVelocity({0, 0, 3});
    Steps(1);
    ASSERT_FALSE(crate->IsSleeping());
    crate->Sleep();
    EXPECT_TRUE(crate->IsSleeping());
    const Vector3 at = crate->transform()->position();
    Steps(10);
    EXPECT_EQ(crate->transform()->position().z, at.z);
    EXPECT_EQ(crate->velocity().z, 0.0f);
}

}  // namespace
}  // namespace physics_test
