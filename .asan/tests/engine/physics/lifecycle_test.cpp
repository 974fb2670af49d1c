// How components and the physics world come and go, and how shapes follow the scene.
#include <memory>

#include "engine/physics/capsule_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST(PhysicsLifetime, EitherTheWorldOrThePhysicsWorldMayGoFirst) {
    {
        World world;
        {
            PhysicsWorld physics;
            world.AddSubsystem(&physics);
            GameObject* o = GameObject::Create("body");
            o->AddComponent<BoxCollider>();
            o->AddComponent<Rigidbody>();
            world.Frame(kStep);
            EXPECT_EQ(physics.bodyCount(), 1);
        }
        world.Frame(kStep);  // the objects stay, unsimulated
        EXPECT_NE(GameObject::Find("body"), nullptr);
        EXPECT_EQ(GameObject::Find("body")->GetComponent<Collider>()->attachedRigidbody(),
                  GameObject::Find("body")->GetComponent<Rigidbody>());
    }
    PhysicsWorld physics;
    {
        World world;
        world.AddSubsystem(&physics);
        GameObject::Create("body")->AddComponent<SphereCollider>();
        world.Frame(kStep);
        EXPECT_EQ(physics.colliderCount(), 1);
    }
    EXPECT_EQ(physics.colliderCount(), 0);
    EXPECT_EQ(physics.bodyCount(), 0);
}

TEST(PhysicsLifetime, AttachTakesInComponentsEnabledBeforeIt) {
    World world;
    GameObject* o = GameObject::Create("early");
    o->transform()->SetPosition({0, 10, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    PhysicsWorld physics;
    physics.Attach(world);
    EXPECT_EQ(physics.bodyCount(), 1);
    world.Frame(kStep);
    EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, CollidersBelowABodyShapeItUntilTheNextBody) {
    GameObject* bike = Box("bike", {0, 10, 0}, {1, 0.2f, 2}, 10.0f);
    auto* rb = bike->GetComponent<Rigidbody>();
    // A second collider ahead of the body moves the centre of mass forward.
    GameObject* nose = Box("nose", {0, 10, 2}, {1, 0.2f, 2}, 0, bike->transform());
    nose->transform()->SetPosition({0, 10, 2});
    // A child with its own body does not count.
    GameObject* rider = Box("rider", {0, 11, -5}, {1, 1, 1}, 1.0f, bike->transform());
    rider->transform()->SetPosition({0, 11, -5});
    Steps(1);
    EXPECT_TRUE(Near(rb->centerOfMass(), {0, 0, 1}, 1e-4f));
    EXPECT_EQ(nose->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(rider->GetComponent<Collider>()->attachedRigidbody(),
              rider->GetComponent<Rigidbody>());
    const Bounds b = nose->GetComponent<Collider>()->bounds();
    EXPECT_TRUE(Near(b.size(), {1, 0.2f, 2}, 0.01f));
    // Taking the nose away puts the centre back; deactivating the bike frees its colliders.
    nose->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3::zero(), 1e-4f));
    rb->SetEnabled(false);
    EXPECT_EQ(bike->GetComponent<Collider>()->attachedRigidbody(), nullptr);  // static now
    EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(PhysicsTest, ShapesFollowScaleAndZeroScaleIsRefusedOnce) {
    Ground();
    GameObject* ball = Sphere("ball", {0, 3, 0}, 0.5f, 1.0f);
    ball->transform()->SetLocalScale({2, 1, 1});  // the radius follows the largest axis
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
    GameObject* pill = GameObject::Create("pill");
    pill->transform()->SetPosition({5, 3, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);  // lying along X: rests on its side
    pill->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(pill->transform()->position().y, 0.5f, 0.02f);
    GameObject* crate = Box("crate", {-5, 0.5f, 0}, Vector3::one(), 1.0f);
    Steps(1);
    LogCapture log;
    crate->transform()->SetLocalScale({1, 0, 1});
    Steps(3);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("zero"));
}

}  // namespace
}  // namespace physics_test
