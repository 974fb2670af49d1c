// Bodies: force modes, drag, axis locks, the kinematic switch, centre of mass, hierarchy.
#include <cmath>

#include "engine/physics/constant_force.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s, 10 units on 2 kg
};

// Joins the physics world of PhysicsTest to a parameter, so every case runs in a fixture of its
// own.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepOnTwoKilograms) {
    Rigidbody* rb = Box("body", {0, 10, 0}, Vector3::one(), 2.0f)->GetComponent<Rigidbody>();
    // Without this, gravity would add to the vertical speed that is expected to stay zero.
    rb->SetUseGravity(false);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    // A continuous force lasts one step only.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// With 10 units, 2 kg and a 0.02 s step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out
// the mass for 10 * 0.02 = 0.2, Impulse leaves out the time for 10 / 2 = 5, and VelocityChange
// leaves out both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(PhysicsTest, ForcesFromFixedUpdateApplyInThatStep) {
    GameObject* o = Box("body", {0, 10, 0}, Vector3::one(), 2.0f);
    o->GetComponent<Rigidbody>()->SetUseGravity(false);
    o->AddComponent<ConstantForce>()->SetForce({0, 0, 10});
    Steps(1);
    // 10 / 2 * 0.02 = 0.1. A force applied after the simulation had run would leave this at zero
    // until the next step.
    EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().z, 0.1f, 1e-4f);
    o->GetComponent<ConstantForce>()->SetEnabled(false);
    // Were the disabled component still pushing, the speed would reach 0.2.
    Steps(1);
    EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().z, 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, GravityDragAndAngularLimit) {
    Rigidbody* falling =
        Box("falling", {0, 100, 0}, Vector3::one(), 1.0f)->GetComponent<Rigidbody>();
    Rigidbody* dragged =
        Box("dragged", {10, 100, 0}, Vector3::one(), 1.0f)->GetComponent<Rigidbody>();
    dragged->SetUseGravity(false);
    dragged->SetDrag(1.0f);
    dragged->SetVelocity({10, 0, 0});
    dragged->SetAngularVelocity({0, 100, 0});  // clamped to the default limit of 7 rad/s
    // Read before any step, so the setter itself must clamp.
    EXPECT_NEAR(dragged->angularVelocity().magnitude(), 7.0f, 1e-4f);
    Steps(50);
    // Fifty steps of 0.02 s make one second, so the speed equals g.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // Drag divides the speed by 1 + 1 * 0.02 each step, leaving 10 / 1.02^50, about 3.7 m/s.
    EXPECT_NEAR(dragged->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
    EXPECT_LE(dragged->angularVelocity().magnitude(), 7.0f + 1e-4f);
}

TEST_F(PhysicsTest, Constraints122KeepABodyMovingOnlyVertically) {
    // Pins the numeric value of the combined flags, because the body below gets its constraints
    // from the plain number.
    EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezePositionX |
                               RigidbodyConstraints::FreezePositionZ |
                               RigidbodyConstraints::FreezeRotation),
              122);
    Ground();
    GameObject* o = Box("body", {1, 3, 2}, Vector3::one(), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity({4, 0, 4});  // stops on the frozen axes at once
    rb->SetConstraints(static_cast<RigidbodyConstraints>(122));
    // On 1 kg the upward 5 becomes 5 m/s, which lifts the body by about 0.44 m in the first five
    // steps despite gravity. The sideways parts must vanish.
    rb->AddForce({30, 5, -30}, ForceMode::Impulse);
    rb->AddTorque({20, 20, 20}, ForceMode::Impulse);
    // The point lies half a metre to the side of and above the centre, so this push also tries to
    // turn the body.
    rb->AddForceAtPosition({0, 0, 50}, {1.5f, 3.5f, 2}, ForceMode::Impulse);
    Steps(5);
    EXPECT_GT(o->transform()->position().y, 3.0f);  // the vertical push moves it
    Steps(100);                                     // then it lands on the ground
    const Vector3 p = o->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_LT(Quaternion::Angle(o->transform()->rotation(), Quaternion::identity()), 0.01f);
}

// A body held to turning about world X only, with a steady torque about X. Its shape is turned
// about Y, so its world inertia couples X with Z: the turn must still be about X alone, however
// long the torque lasts (a bike pushing against a wall for a minute stays upright).
TEST_F(PhysicsTest, FrozenRotationAxesHoldUnderASteadyTorque) {
    // At 30 degrees the box's unequal sides give the world inertia its off-diagonal terms. At 180
    // degrees those terms vanish, but the starting quaternion has a w of about zero.
    for (const float yaw : {30.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        const Quaternion start = Quaternion::Euler(0, yaw, 0);
        GameObject* o = Box("body", {0, 10, 0}, {0.4f, 1, 3}, 5.0f);
        o->transform()->SetRotation(start);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(2);
        rb->SetConstraints(RigidbodyConstraints::FreezePositionX |
                           RigidbodyConstraints::FreezeRotationY |
                           RigidbodyConstraints::FreezeRotationZ);
        o->AddComponent<ConstantForce>()->SetTorque({8, 0, 0});
        // One minute at 0.02 s a step, long enough for a tiny error in each step to add up and
        // show.
        Steps(3000);
        // Multiplying by the inverse on the right leaves the turn in world axes. A turn about
        // world X alone then has zero y and z parts.
        const Quaternion turn = o->transform()->rotation() * Quaternion::Inverse(start);
        EXPECT_GT(std::fabs(turn.x), 0.1f);  // it did turn about X
        EXPECT_NEAR(turn.y, 0.0f, 1e-5f);
        EXPECT_NEAR(turn.z, 0.0f, 1e-5f);
        EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-6f);
        EXPECT_NEAR(rb->angularVelocity().z, 0.0f, 1e-6f);
        EXPECT_NEAR(o->transform()->position().x, 0.0f, 1e-5f);
        // The next body starts at the same place, so this one must be gone before it is made.
        world.Destroy(o);
        Steps(1);
    }
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndReleasesABody) {
    GameObject* o = Box("body", {0, 50, 0}, Vector3::one(), 1.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    Steps(10);
    // Ten steps of free fall give about -1.96 m/s.
    EXPECT_LT(rb->velocity().y, -1.5f);
    rb->SetIsKinematic(true);
    const Vector3 held = o->transform()->position();
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-6f);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // kinematic bodies ignore forces
    Steps(10);
    EXPECT_TRUE(Near(o->transform()->position(), held, 1e-5f));
    rb->SetIsKinematic(false);
    Steps(1);
    // One step of gravity gives -0.196 m/s. Had the refused impulse been kept for later, it would
    // show here as 100 m/s upwards.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-4f);  // falls again, from rest
}

struct PlatformCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    bool useMovePosition;
};

class PlatformTest : public PhysicsTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformTest, ABodyRestingOnAMovingKinematicPlatformMovesWithIt) {
    GameObject* platform = Box("platform", {0, 0, 0}, {6, 0.5f, 6}, 1.0f);
    auto* prb = platform->GetComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    // The platform's top is at 0.25 and the crate's half height is 0.5, so it starts just
    // touching. From x = -2 it has room to travel or slip on the 6 m wide platform.
    GameObject* crate = Box("crate", {-2, 0.75f, 0}, Vector3::one(), 1.0f);
    Steps(25);  // settle
    const Vector3 start = crate->transform()->position();
    for (int i = 1; i <= 100; ++i) {  // 1 m/s along +X for 2 s
        // Computed from the step count rather than added up, so the hundredth target is 2 m
        // without accumulated rounding.
        const Vector3 p{i * kStep, 0, 0};
        if (GetParam().useMovePosition)
            prb->MovePosition(p);
        else
            platform->transform()->SetPosition(p);
        Steps(1);
    }
    EXPECT_TRUE(Near(platform->transform()->position(), {2, 0, 0}, 1e-4f));
    const Vector3 moved = crate->transform()->position() - start;
    // Contact alone carries the crate, so a quarter of a metre is allowed for slip.
    EXPECT_NEAR(moved.x, 2.0f, 0.25f) << GetParam().name;
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
    // 0.02 m in each 0.02 s step is 1 m/s, and it must be reported even when only the transform
    // was moved.
    EXPECT_NEAR(prb->velocity().x, 1.0f, 0.01f);  // the velocity of its motion
}

INSTANTIATE_TEST_SUITE_P(Moves, PlatformTest,
                         ::testing::Values(PlatformCase{"transform", false},
                                           PlatformCase{"MovePosition", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ComCase {
    const char* name;
    Vector3 com;
    float tipSign;  // sign of the top's x after two seconds; 0 = stays upright
};

class CenterOfMassTest : public PhysicsTest, public ::testing::WithParamInterface<ComCase> {};

TEST_P(CenterOfMassTest, TheOffsetDecidesHowATallBoxTips) {
    Ground();
    // The base reaches 0.1 m to each side. A centre of mass 0.4 m out lies beyond it and tips the
    // post, while the low one stays above the base and keeps it standing.
    GameObject* post = Box("post", {0, 1, 0}, {0.2f, 2, 0.2f}, 1.0f);
    auto* rb = post->GetComponent<Rigidbody>();
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3::zero(), 1e-5f));  // from the collider
    rb->SetCenterOfMass(GetParam().com);
    EXPECT_TRUE(Near(post->transform()->position(), {0, 1, 0}, 1e-6f));  // nothing moved
    // The offset moves only the balance point: for "right" it lies at (0.4, 1, 0) while the
    // transform stays at (0, 1, 0).
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3(0, 1, 0) + GetParam().com, 1e-5f));
    Steps(100);
    const Vector3 up = post->transform()->up();
    if (GetParam().tipSign == 0) {
        EXPECT_GT(up.y, 0.999f);
        EXPECT_TRUE(Near(post->transform()->position(), {0, 1, 0}, 0.01f));
    } else {
        // Below 0.9 means a lean of more than about 26 degrees. The sign of up.x then tells which
        // way it fell.
        EXPECT_LT(up.y, 0.9f) << "it should have tipped";
        EXPECT_GT(up.x * GetParam().tipSign, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, CenterOfMassTest,
                         ::testing::Values(ComCase{"centred", {0, 0, 0}, 0},
                                           ComCase{"right", {0.4f, 0, 0}, 1},
                                           ComCase{"left", {-0.4f, 0, 0}, -1},
                                           ComCase{"low", {0, -0.9f, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AnOffsetCentreOfMassFallsWithoutDrift) {
    GameObject* o = Box("body", {3, 20, -4}, {1, 0.5f, 2}, 5.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetCenterOfMass({0.3f, -0.2f, 0.6f});
    const int n = 30;
    Steps(n);
    // Semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
    const float drop = 9.81f * kStep * kStep * n * (n + 1) / 2.0f;
    // Thirty steps drop it 9.81 * 0.0004 * 465, about 1.82 m. Gravity pulls at the centre of mass
    // and so causes no turn; a slip in converting between that point and the transform would show
    // as a shift by the offset.
    EXPECT_TRUE(Near(o->transform()->position(), {3, 20 - drop, -4}, 1e-3f));
    EXPECT_TRUE(Near(rb->position(), o->transform()->position(), 1e-5f));
    EXPECT_LT(Quaternion::Angle(o->transform()->rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(PhysicsTest, ChildBodiesWriteWorldPosesAndFollowTheirParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = Box("child", {10, 30, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, parent->transform());
    // Sets the world position outright, so the start does not depend on how the parent's turn and
    // scale affect placement.
    child->transform()->SetPosition({10, 30, 0});
    Steps(10);
    const Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    // 55 is n (n + 1) / 2 for ten steps, a drop of about 0.22 m in world units. The parent's scale
    // of 2 must not stretch it.
    EXPECT_NEAR(p.y, 30.0f - 9.81f * kStep * kStep * 55.0f, 1e-3f);
    EXPECT_TRUE(Near(child->GetComponent<Rigidbody>()->position(), p, 1e-4f));
    // Moving the parent carries the child along (the child is placed where its transform went).
    parent->transform()->SetPosition({15, 0, 0});
    Steps(1);
    EXPECT_NEAR(child->transform()->position().x, 15.0f, 1e-3f);
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithOneLineAndTheWorldStaysFinite) {
    GameObject* o = Box("body", {0, 5, 0}, Vector3::one(), 2.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Each call carries one bad argument and must log exactly one line; the label names the
    // culprit when a check fails.
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"force",
         [&] {
             rb->AddForce({nan, 0, 0});
         }},
        {"relative force",
         [&] {
             rb->AddRelativeForce({0, inf, 0}, ForceMode::Impulse);
         }},
        {"force point",
         [&] {
             rb->AddForceAtPosition({1, 0, 0}, {0, nan, 0});
         }},
        {"torque",
         [&] {
             rb->AddTorque({0, 0, inf});
         }},
        {"velocity",
         [&] {
             rb->SetVelocity({nan, nan, nan});
         }},
        {"angular velocity",
         [&] {
             rb->SetAngularVelocity({inf, 0, 0});
         }},
        {"position",
         [&] {
             rb->SetPosition({0, nan, 0});
         }},
        {"move",
         [&] {
             rb->MovePosition({inf, 0, 0});
         }},
        {"centre of mass",
         [&] {
             rb->SetCenterOfMass({nan, 0, 0});
         }},
        {"negative mass", [&] { rb->SetMass(-1); }},
        {"zero mass", [&] { rb->SetMass(0); }},
        {"drag", [&] { rb->SetDrag(-2); }},
        {"zero box",
         [&] {
             o->GetComponent<BoxCollider>()->SetSize({0, 1, 1});
         }},
        {"zero sphere", [&] { o->AddComponent<SphereCollider>()->SetRadius(0); }},
        {"ray",
         [&] {
             Physics::Raycast({nan, 0, 0}, Vector3::down());
         }},
    };
    for (const auto& [what, call] : bad) {
        // A new capture for each call keeps the line counts apart.
        LogCapture log;
        call();
        EXPECT_EQ(log.lines().size(), 1u) << what;
    }
    // The refused setters must leave the earlier values in place.
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(o->GetComponent<BoxCollider>()->size(), Vector3::one());
    // Gives any bad value that was let in a chance to spread into the pose and velocity.
    Steps(5);
    EXPECT_TRUE(o->transform()->position().isFinite());
    EXPECT_TRUE(rb->velocity().isFinite());

    // Finite forces that overflow in the step: the body is put back where it was and stopped.
    const Vector3 before = o->transform()->position();
    LogCapture log;
    const float huge = std::numeric_limits<float>::max();
    // Each force is finite and passes the argument check, but the sum of two is beyond float range
    // and becomes infinite.
    rb->AddForce({0, huge, 0});
    rb->AddForce({0, huge, 0});
    Steps(1);
    EXPECT_TRUE(log.Contains("non-finite"));
    EXPECT_TRUE(Near(o->transform()->position(), before, 1e-4f));
    EXPECT_TRUE(Near(rb->velocity(), Vector3::zero(), 1e-6f));
    Steps(2);
    EXPECT_LT(o->transform()->position().y, before.y);  // and simulated as before
}

}  // namespace
}  // namespace physics_test
