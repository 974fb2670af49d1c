#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/wheel.h"

using namespace engine;
using namespace game;

namespace {

// A 100 kg body without gravity above a ground slab, carrying two wheels paired as a bike's
// controller pairs them. The body is moved by setting its velocity, so each step's wheel state
// is known.
class WheelRig : public ::testing::Test {
  protected:
    void SetUp() override {
        world.AddSubsystem(&physics);
        GameObject* ground = GameObject::Create("ground");
        ground->SetLayer(LayerMask::NameToLayer("ground"));
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({10, 1, 200});

        GameObject* b = GameObject::Create("body");
        b->transform()->SetPosition({0, 0.7f, 0});
        body = b->AddComponent<Rigidbody>();
        body->SetMass(100);
        body->SetUseGravity(false);
        body->SetConstraints(
            RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
            RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
        b->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        wheel = MakeWheel("wheel", {0, 0, 0.5f});
        other = MakeWheel("other", {0, 0, -0.5f});
        world.Frame(0.02f);  // start both wheels
    }
    Wheel* MakeWheel(const char* name, Vector3 at) {
        GameObject* a = GameObject::Create(name, body->transform());
        a->transform()->SetLocalPosition(at);
        GameObject* visual = GameObject::Create("visual", body->transform());
        auto* w = a->AddComponent<Wheel>();
        w->rest_length = 0.4f;
        w->spring_travel = 0.2f;
        w->spring = 5000;
        w->damper = 300;
        w->radius = 0.3f;
        w->detectionlayer = LayerMask::GetMask("ground").value;
        w->Visual_Wheel = visual->transform();
        return w;
    }
    // One physics step with the body at `height` moving at `v`.
    void Step(float height, Vector3 v) {
        body->SetPosition({0, height, body->position().z});
        body->transform()->SetPosition({0, height, body->position().z});
        body->SetVelocity(v);
        wheel->Push_Up(pushWheel, 2.0f, other);
        other->Push_Up(pushOther, otherMultiplier, wheel);
        world.Frame(0.02f);
    }

    PhysicsWorld physics;
    World world;
    Rigidbody* body = nullptr;
    Wheel* wheel = nullptr;
    Wheel* other = nullptr;
    bool pushWheel = false, pushOther = false;
    float otherMultiplier = 2.0f;
};

}  // namespace

TEST_F(WheelRig, HardLandingAtTheStopCatchesTheBodyAndClearsThePushUp) {
    for (float falling : {3.0f, 6.0f, 12.0f}) {
        SCOPED_TRACE(testing::Message() << "landing at " << falling << " m/s");
        Step(1.0f, {0, 0, 0});  // out of reach: the springs hang at their longest
        ASSERT_FALSE(wheel->grounded);
        pushWheel = true;
        Step(0.35f, {0, -falling, 0});  // both casts find ground closer than min_length + radius
        ASSERT_TRUE(wheel->grounded);
        ASSERT_FLOAT_EQ(wheel->spring_length, wheel->min_length);
        // The plain spring and damper could not stop 100 kg in one step: bottomed out, the
        // wheels do, without throwing the body back up.
        EXPECT_GT(body->velocity().y, -0.3f);
        EXPECT_LT(body->velocity().y, 0.5f);  // at most the slow lift off the stop
        EXPECT_FALSE(wheel->PushUp);
        EXPECT_EQ(wheel->Final_Force.x, 0.0f);
        pushWheel = false;
    }
}

TEST_F(WheelRig, NegativeVerticalComponentIsHalvedNotRemoved) {
    // The other wheel pushes up hard; its push divided by 1.3 exceeds this wheel's spring.
    Step(0.55f, {0, 0, 0});  // settle: no compression speed left
    pushOther = true;
    otherMultiplier = 20;
    Step(0.55f, {0, 0, 0});
    ASSERT_GT(other->up_force.y, 0);
    Step(0.55f, {0, 0, 0});  // both wheels now read each other's latest values
    ASSERT_TRUE(wheel->grounded);
    const float pull = wheel->spring_force + wheel->damper_force - other->up_force.y / 1.3f;
    ASSERT_LT(pull, 0);
    EXPECT_NEAR(wheel->Final_Force.y, 0.5f * pull, std::fabs(pull) * 0.02f);
}

TEST_F(WheelRig, PushingUpGivesNeitherDriveNorBrake) {
    pushWheel = true;
    wheel->motor_torque = 0;
    Step(0.55f, {0, 0, -3});
    const Vector3 without = wheel->Final_Force;
    ASSERT_TRUE(wheel->grounded);
    ASSERT_GT(wheel->spring_length, wheel->min_length);
    wheel->motor_torque = 1500;
    wheel->brake_torque = -900;
    Step(0.55f, {0, 0, -3});
    EXPECT_NEAR(wheel->Final_Force.z, without.z, 1.0f);
    // Without the push-up the same step drives along the ground (towards -Z).
    pushWheel = false;
    wheel->brake_torque = 0;
    Step(0.55f, {0, 0, -3});
    EXPECT_LT(wheel->Final_Force.z, without.z - 1000.0f);
}

TEST_F(WheelRig, TheBikesWeightPressesALooseBodyUnderTheWheel) {
    GameObject* plank = GameObject::Create("plank");
    plank->SetLayer(LayerMask::NameToLayer("ground"));
    plank->transform()->SetPosition({0, 0.15f, 0.5f});  // clear of the ground
    auto* rb = plank->AddComponent<Rigidbody>();
    rb->SetMass(10);
    rb->SetUseGravity(false);
    plank->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
    world.Frame(0.02f);
    rb->SetVelocity(Vector3::zero());
    Step(0.6f, {0, 0, 0});
    ASSERT_TRUE(wheel->grounded);
    ASSERT_EQ(wheel->hit.collider.get(), plank->GetComponent<BoxCollider>());
    ASSERT_EQ(wheel->hit.rigidbody.get(), rb);
    // 100 kg pressing a 10 kg plank for one 20 ms step: 0.2 m/s downwards.
    EXPECT_NEAR(rb->velocity().y, -100.0f / 10.0f * 0.02f, 0.03f);
}

TEST_F(WheelRig, VisibleWheelSpinsBackwardsWhenRollingBackwards) {
    // The anchor faces +Z here: rolling towards +Z spins forwards, towards -Z backwards.
    Step(0.55f, {0, 0, 4});
    const float start = wheel->wheelrot;
    Step(0.55f, {0, 0, 4});
    EXPECT_GT(wheel->wheelrot, start);
    const float before = wheel->wheelrot;
    Step(0.55f, {0, 0, -4});
    Step(0.55f, {0, 0, -4});
    EXPECT_LT(wheel->wheelrot, before);
}
