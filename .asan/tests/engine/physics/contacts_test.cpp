// Trigger and collision notifications: who hears them, how often, and what callbacks may do.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// One row per kind of body. The name becomes part of the test's name, where googletest accepts
// only letters, digits and underscores, and it must be unique in the suite.
struct PassCase {
    const char* name;
    bool kinematic;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

// A ball crosses a 2 m trigger box at 5 m/s: one enter, one exit, a stay every step between.
TEST_P(TriggerPassTest, EnterStayExitOnceEachAndStayEveryStep) {
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* volumeLog = volume->AddComponent<Recorder>();
    GameObject* ball = Sphere("ball", {-3, 0, 0}, 0.25f, 1.0f);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<Recorder>();
    rb->SetUseGravity(false);
    rb->SetIsKinematic(GetParam().kinematic);
    rb->SetVelocity({5, 0, 0});
    for (int i = 1; i <= 60; ++i) {
        // A kinematic ball is placed by hand, along the same path at the same 5 m/s, so both kinds
        // of body can be held to the same expectations.
        if (GetParam().kinematic) ball->transform()->SetPosition({-3 + 5 * kStep * i, 0, 0});
        Steps(1);
    }
    // Makes sure that the ball really left the volume, whose face is at x = 1, before exits are
    // counted; otherwise a ball that got stuck would look like a missing exit.
    ASSERT_GT(ball->transform()->position().x, 2.0f);
    for (Recorder* r : {volumeLog, ballLog}) {
        ASSERT_EQ(r->Count("enter"), 1) << GetParam().name;
        ASSERT_EQ(r->Count("exit"), 1);
        const auto enter = r->Steps("enter")[0];
        const auto exit = r->Steps("exit")[0];
        const auto stays = r->Steps("stay");
        EXPECT_GE(stays.size(), 20u);
        // With an enter at step 10 and an exit at step 35 there are 24 stays, at steps 11 to 34.
        // The loop below then checks that none is skipped or doubled, which the count alone would
        // not show.
        EXPECT_EQ(stays.size(), exit - enter - 1);  // every step in between, once
        for (std::size_t i = 0; i < stays.size(); ++i)
            EXPECT_EQ(stays[i], enter + 1 + i);
    }
    // Each side is told of the other's collider, not its own.
    EXPECT_EQ(volumeLog->calls[0].other, ball->GetComponent<Collider>());
    EXPECT_EQ(ballLog->calls[0].other, volume->GetComponent<Collider>());
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerPassTest,
                         ::testing::Values(PassCase{"dynamic", false}, PassCase{"kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TheBodyObjectAndTheColliderObjectEachHearOnce) {
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* bike = GameObject::Create("bike");
    bike->transform()->SetPosition({0, 0.5f, 0});
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    auto* bikeLog = bike->AddComponent<Recorder>();
    GameObject* body = Sphere("PlayerCollider", {0, 0.5f, 0}, 0.3f, 0);
    // Parenting the sphere under the bike is what ties its collider to the bike's rigidbody, as
    // the attachedRigidbody check confirms. Contact events then concern two objects: the one with
    // the collider and the one with the body.
    body->transform()->SetParent(bike->transform());
    body->GetComponent<SphereCollider>()->SetIsTrigger(true);  // a trigger meeting a trigger
    auto* bodyLog = body->AddComponent<Recorder>();
    Steps(3);
    EXPECT_EQ(body->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(bodyLog->Count("enter"), 1);
    EXPECT_EQ(bikeLog->Count("enter"), 1);
    // The bike has no collider of its own, yet it is told of the same other collider as its child
    // would be.
    EXPECT_EQ(bikeLog->calls[0].other, volume->GetComponent<Collider>());
}

TEST_F(PhysicsTest, StaticCollidersNeverNotifyEachOther) {
    GameObject* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = volume->AddComponent<Recorder>();
    // The wall spans x from 0 to 1 and the sphere from -1 to 0, so both overlap the volume, which
    // spans -1 to 1. The log stays empty because none of them has a rigidbody, not because they
    // miss each other.
    Box("wall", {0.5f, 0, 0}, Vector3::one(), 0);
    Sphere("static trigger", {-0.5f, 0, 0}, 0.5f, 0)->GetComponent<Collider>()->SetIsTrigger(true);
    Steps(5);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(PhysicsTest, DisablingEndsContactsWithoutExitAndEnablingEntersAgain) {
    GameObject* volume = Box("volume", {0, 0, 0}, {4, 4, 4}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = volume->AddComponent<Recorder>();
    GameObject* ball = Sphere("ball", {0, 0, 0}, 0.25f, 1.0f);
    // Without gravity the ball stays at the centre, so just the switching below can start or end
    // an overlap.
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(3);
    EXPECT_EQ(log->Count("enter"), 1);
    ball->GetComponent<Collider>()->SetEnabled(false);
    Steps(3);
    ball->GetComponent<Collider>()->SetEnabled(true);
    Steps(3);
    ball->SetActive(false);
    Steps(3);
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(log->Count("exit"), 0);
    // One enter at the start, one after the collider is enabled again and one after the object is
    // activated again. The last has a single step to arrive in.
    EXPECT_EQ(log->Count("enter"), 3);
}

// Two riders reach a checkpoint in the same step; the first disables it, so the second is not
// told (the checkpoint fires once), and destroying things inside callbacks is safe.
TEST_F(PhysicsTest, CallbacksMayDisableAndDestroyWhatOtherNotificationsName) {
    GameObject* checkpoint = Box("checkpoint", {0, 0, 0}, {2, 2, 2}, 0);
    auto* box = checkpoint->GetComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* log = checkpoint->AddComponent<Recorder>();
    // Runs in the middle of the step's notifications, while the other rider's may still be
    // waiting, so pending ones must be checked again before they are delivered.
    log->onEnter = [&](Collider&) { box->SetEnabled(false); };
    GameObject* a = Sphere("a", {0, 0.5f, 0}, 0.25f, 1.0f);
    GameObject* b = Sphere("b", {0, -0.5f, 0}, 0.25f, 1.0f);
    auto* aLog = a->AddComponent<Recorder>();
    auto* bLog = b->AddComponent<Recorder>();
    for (GameObject* o : {a, b})
        o->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(3);
    EXPECT_EQ(log->Count("enter"), 1);
    // At most the rider whose side of the pair came first heard it.
    EXPECT_LE(aLog->Count("enter") + bLog->Count("enter"), 1);

    // A volume that destroys whatever enters it.
    GameObject* sink = Box("sink", {10, 0, 0}, {2, 2, 2}, 0);
    sink->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* sinkLog = sink->AddComponent<Recorder>();
    // Destroys the very object that the notification names. Both spheres overlap the sink from the
    // start, so the second enter must still be delivered after the first sphere was destroyed.
    sinkLog->onEnter = [&](Collider& other) { Destroy(other.gameObject()); };
    GameObject* c = Sphere("c", {10, 0, 0}, 0.25f, 1.0f);
    GameObject* d = Sphere("d", {10, 0.2f, 0}, 0.25f, 1.0f);
    for (GameObject* o : {c, d})
        o->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(3);
    EXPECT_EQ(sinkLog->Count("enter"), 2);
    // A destroyed object ends its overlap silently: there is no stay in later steps and no exit.
    EXPECT_EQ(sinkLog->Count("stay") + sinkLog->Count("exit"), 0);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(PhysicsTest, ALandingBoxReportsOneCollisionToBothSides) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    GameObject* crate = Box("crate", {0, 2, 0}, Vector3::one(), 3.0f);
    auto* crateLog = crate->AddComponent<Recorder>();
    Steps(100);
    // The crate lies on the ground for much of the 100 steps, so a count of one also shows that a
    // resting contact is not reported again.
    ASSERT_EQ(crateLog->Count("collision"), 1);
    ASSERT_EQ(groundLog->Count("collision"), 1);
    const Collision& c = crateLog->collisions[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
    // The ground has no rigidbody, so the crate sees null here, while the ground's own record
    // below names the crate's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount, 0);
    // The normal points towards the object that is being told: up for the crate, down for the
    // ground.
    EXPECT_TRUE(Near(c.GetContact(0).normal, Vector3::up(), 1e-3f));
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.1f);  // it lands a step deep at most
    // The crate's underside starts 1.5 m above the ground, so it lands at sqrt(2 * 9.81 * 1.5),
    // about 5.4 m/s. The value is the other side's velocity as seen from the receiver, hence
    // positive for the crate and negated for the ground.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);  // the ground "rises"
    const Collision& g = groundLog->collisions[0];
    EXPECT_EQ(g.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_TRUE(Near(g.GetContact(0).normal, Vector3::down(), 1e-3f));
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
    // contactCount is one past the last valid index and must throw.
    EXPECT_THROW(c.GetContact(c.contactCount), std::out_of_range);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

struct FilterCase {
    const char* name;
    // Called once, after the crate has settled; it may change either object or the global layer
    // table.
    std::function<void(GameObject* crate, GameObject* ground)> setup;
    bool falls;
    int volumeEnters;  // the trigger volume below the ground, on the ground layer
};

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

// Applied while the crate rests on the ground, so cached contacts must go too.
TEST_P(FilterTest, IgnoredPairsNeitherTouchNorNotify) {
    GameObject* ground = Ground();
    GameObject* crate = Box("crate", {0, 0.5f, 0}, Vector3::one(), 1.0f);
    // Layers 9 and 8 must be the ones that the "layers" row looks up by name, Motorcycle and
    // ground, or that row would ignore an unrelated pair.
    crate->SetLayer(9);
    GameObject* volume = Box("volume", {0, -5, 0}, {4, 2, 4}, 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume->SetLayer(8);
    auto* log = volume->AddComponent<Recorder>();
    // Lets the crate come to rest so that a contact exists before the filter is applied.
    Steps(10);
    GetParam().setup(crate, ground);
    Steps(50);
    const float y = crate->transform()->position().y;
    if (GetParam().falls) {
        // The volume's top is at y = -4, so the crate's underside reaches it once the centre is at
        // -3.5. This looser limit only tells falling from resting.
        EXPECT_LT(y, -2.0f);
    } else {
        EXPECT_NEAR(y, 0.5f, 0.02f);
    }
    // The count separates the filters. Ignoring the layers also hides the volume, which shares the
    // ground's layer, so nothing enters. Ignoring one pair of colliders leaves the volume out of
    // it, and a trigger crate still meets the trigger volume, so both of those give one enter.
    EXPECT_EQ(log->Count("enter"), GetParam().volumeEnters);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"none", [](GameObject*, GameObject*) {}, false, 0},
                      FilterCase{"layers",
                                 [](GameObject*, GameObject*) {
                                     Physics::IgnoreLayerCollision(
                                         LayerMask::NameToLayer("ground"),
                                         LayerMask::NameToLayer("Motorcycle"));
                                 },
                                 true, 0},
                      FilterCase{"pair",
                                 [](GameObject* crate, GameObject* ground) {
                                     Physics::IgnoreCollision(crate->GetComponent<Collider>(),
                                                              ground->GetComponent<Collider>());
                                 },
                                 true, 1},
                      FilterCase{"trigger",
                                 [](GameObject* crate, GameObject*) {
                                     crate->GetComponent<Collider>()->SetIsTrigger(true);
                                 },
                                 true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, IgnoredLayerPairsAreSymmetricAndSelfPairsWork) {
    const int bike = LayerMask::NameToLayer("Motorcycle");
    const int ragdoll = LayerMask::NameToLayer("Ragdoll");
    Physics::IgnoreLayerCollision(bike, ragdoll);
    Physics::IgnoreLayerCollision(bike, bike);
    // Asked in the reverse order of the call above, which shows that a pair is stored for both
    // directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ragdoll, bike));
    // Ignoring bike against ragdoll and bike against itself must not spill over to ragdoll against
    // itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ragdoll, ragdoll));
    Ground();
    GameObject* lower = Box("lower", {0, 0.5f, 0}, Vector3::one(), 1.0f);
    // Upper boxes start 0.1 above the lower ones, whose tops are at 1. Two bike boxes ignore each
    // other, so the upper one sinks to the ground at 0.5; two ragdoll boxes still collide, so
    // theirs rests at 1.5.
    GameObject* upper = Box("upper", {0, 1.6f, 0}, Vector3::one(), 1.0f);
    GameObject* limb = Box("limb", {3, 0.5f, 0}, Vector3::one(), 1.0f);
    GameObject* onLimb = Box("onLimb", {3, 1.6f, 0}, Vector3::one(), 1.0f);
    lower->SetLayer(bike);
    upper->SetLayer(bike);
    limb->SetLayer(ragdoll);
    onLimb->SetLayer(ragdoll);
    Steps(60);
    EXPECT_NEAR(upper->transform()->position().y, 0.5f, 0.05f);   // passed through
    EXPECT_NEAR(onLimb->transform()->position().y, 1.5f, 0.05f);  // stacked
    LogCapture log;
    // Layer 40 does not exist, and the call must answer with exactly one logged line. The capture
    // begins just before it, so earlier messages do not count.
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PhysicsTest, ABodyBecomingATriggerFallsThroughAndReportsTheGround) {
    GameObject* ground = Ground();
    GameObject* limb = Box("limb", {0, 0.5f, 0}, {0.5f, 1, 0.5f}, 1.0f);
    limb->transform()->SetPosition({0, 0.5f, 0});
    auto* log = limb->AddComponent<Recorder>();
    // The limb first rests as a solid, so the switch has to replace an existing collision with a
    // trigger overlap, not merely start a new one.
    Steps(10);
    limb->GetComponent<Collider>()->SetIsTrigger(true);
    Steps(2);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->calls.back().other, ground->GetComponent<Collider>());
    Steps(60);
    // Nothing holds a trigger up, so the limb sinks through the ground and leaves it. That gives
    // the single exit checked next, in contrast to disabling a collider, which ends an overlap
    // without one.
    EXPECT_LT(limb->transform()->position().y, -3.0f);
    EXPECT_EQ(log->Count("exit"), 1);
}

}  // namespace
}  // namespace physics_test
