// Ray and sphere casts: distances and normals on flat and sloped ground, layer masks, triggers.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A square of 40 m in the object's XZ plane at y = 0, two triangles.
GameObject* MeshGround(Quaternion rotation) {
    GameObject* o = GameObject::Create("mesh ground");
    o->transform()->SetRotation(rotation);
    o->SetLayer(8);
    const Vector3 v[] = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Both triangles wind so that the cross product of their first two edges points up +Y. Their
    // shared edge 0-2 runs through the origin, right where the casts below come down.
    const std::uint32_t i[] = {0, 2, 1, 0, 3, 2};
    o->AddComponent<MeshCollider>()->SetMesh(v, i);
    return o;
}

struct CastCase {
    const char* name;
    bool mesh;
    float slopeDegrees;
};

class SphereCastTest : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(SphereCastTest, DistanceAndNormalOnFlatAndSlopedGround) {
    const Quaternion tilt = Quaternion::Euler(0, 0, GetParam().slopeDegrees);
    GameObject* ground = GetParam().mesh ? MeshGround(tilt) : Ground(tilt);
    const float radius = 0.5f, height = 3.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, height, 0}, radius, Vector3::down(), hit, 10.0f,
                                    LayerMask::GetMask("ground").value));
    const Vector3 n = tilt * Vector3::up();
    // The ball stops when its centre is one radius from the plane along the normal, which straight
    // up is radius / cos(slope). Flat gives 3 - 0.5 = 2.5; at 30 degrees 0.5 / 0.866 = 0.577, so
    // the distance is 2.423.
    const float expected = height - radius / std::cos(GetParam().slopeDegrees * Mathf::Deg2Rad);
    EXPECT_NEAR(hit.distance, expected, 0.01f);
    EXPECT_TRUE(Near(hit.normal, n, 0.01f));
    // One radius back along the normal from the centre at contact: at 30 degrees (0, 0.577, 0) -
    // 0.5 * (-0.5, 0.866, 0) = (0.25, 0.144, 0), uphill of the cast line.
    EXPECT_TRUE(Near(hit.point, Vector3(0, height - expected, 0) - n * radius, 0.01f));
    EXPECT_EQ(hit.collider.get(), ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    EXPECT_EQ(hit.transform(), ground->transform());
    // Too short, or on other layers: nothing, and nothing left of the hit before.
    EXPECT_FALSE(
        Physics::SphereCast({0, height, 0}, radius, Vector3::down(), hit, expected - 0.05f));
    EXPECT_EQ(hit.collider.get(), nullptr);
    EXPECT_EQ(hit.normal, Vector3::zero());
    EXPECT_FALSE(Physics::SphereCast({0, height, 0}, radius, Vector3::down(), hit, 10.0f,
                                     LayerMask::GetMask("Motorcycle").value));
    // The ray agrees with the plane, and a ray that misses empties the hit too.
    ASSERT_TRUE(Physics::Raycast({0, height, 0}, Vector3::down(), hit, 10.0f));
    // Both kinds of ground turn about the origin, which lies on their surface, so the ray meets it
    // after 3 m whatever the slope.
    EXPECT_NEAR(hit.distance, height, 0.01f);
    EXPECT_TRUE(Near(hit.normal, n, 0.01f));
    EXPECT_FALSE(Physics::Raycast({0, height, 0}, Vector3::up(), hit, 10.0f));
    EXPECT_EQ(hit.collider.get(), nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, SphereCastTest,
                         ::testing::Values(CastCase{"box_flat", false, 0},
                                           CastCase{"box_slope", false, 30},
                                           CastCase{"mesh_flat", true, 0},
                                           CastCase{"mesh_slope", true, 30},
                                           CastCase{"mesh_downhill", true, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CastsFollowLayerMasksAndSkipTriggersUnlessAsked) {
    Ground();
    GameObject* bike = Box("bike", {0, 2, 0}, Vector3::one(), 1.0f);
    bike->SetLayer(LayerMask::NameToLayer("Motorcycle"));
    bike->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // A wheel of the bike on the ground layer: a child collider of the same body.
    GameObject* wheel = Sphere("wheel", {3, 2, 0}, 0.5f, 0);
    // Reparenting has to keep the world position, as the ray at x = 3 looks for the wheel there.
    // Made with mass 0, it has no body of its own.
    wheel->transform()->SetParent(bike->transform());
    wheel->SetLayer(8);
    GameObject* volume = Box("volume", {0, 4, 0}, Vector3::one(), 0);
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume->SetLayer(8);

    const std::uint32_t all = Physics::kAllLayers;
    const std::uint32_t ground = LayerMask::GetMask("ground").value;
    const std::uint32_t motorcycle = LayerMask::GetMask("Motorcycle").value;
    struct Case {
        Vector3 origin;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // object name, or nullptr for no hit
        float distance;
    };
    // Down x = 0 lie the volume's top at 4.5, the bike's at 2.5 and the ground at 0, so from 6 the
    // distances are 1.5, 3.5 and 6. UseGlobal skips the volume since that setting is still off.
    // The last row misses because the mask is held against the wheel's own layer, not that of the
    // body it belongs to.
    const Case cases[] = {
        {{0, 6, 0}, all, QueryTriggerInteraction::UseGlobal, "bike", 3.5f},
        {{0, 6, 0}, all, QueryTriggerInteraction::Collide, "volume", 1.5f},
        {{0, 6, 0}, ground, QueryTriggerInteraction::Ignore, "ground", 6.0f},
        {{0, 6, 0}, 0, QueryTriggerInteraction::Collide, nullptr, 0},
        {{3, 6, 0}, ground, QueryTriggerInteraction::Ignore, "wheel", 3.5f},
        {{3, 6, 0}, motorcycle, QueryTriggerInteraction::Ignore, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2, yet distances must come out in metres: counted in its
        // lengths, 3.5 would read as 1.75. No frame has run either, so queries have to see objects
        // as soon as they are placed.
        const bool found = Physics::Raycast(c.origin, {0, -2, 0}, hit, 20.0f, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << (c.expected ? c.expected : "none");
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected;
        const bool onBike = c.expected == std::string("bike") || c.expected == std::string("wheel");
        EXPECT_EQ(hit.rigidbody.get(), onBike ? bike->GetComponent<Rigidbody>() : nullptr);
    }
    // With no trigger mode given, the casts below follow the global flag, and the volume now stops
    // the ray.
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "volume");
    EXPECT_TRUE(Physics::Raycast({0, 6, 0}, Vector3::down(), 20.0f));
    EXPECT_FALSE(Physics::Raycast({0, 6, 0}, Vector3::up(), 20.0f));
}

TEST_F(PhysicsTest, ASphereCastIgnoresWhatItStartsInAndHitsStaleRefsSafely) {
    Ground();
    GameObject* crate = Box("crate", {0, 1, 0}, {2, 2, 2}, 0);
    RaycastHit hit;
    // The ball starts in the middle of the crate, which spans 0 to 2, and passes out of it; the
    // ground at 0 stops its centre at 0.25, after 0.75.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.25f, Vector3::down(), hit, 5.0f));
    EXPECT_EQ(hit.collider->name(), "ground");
    EXPECT_NEAR(hit.distance, 0.75f, 0.01f);
    // A kept hit reads as empty once its collider is gone.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "crate");
    Destroy(crate);
    // After this frame the crate is gone. The stored hit does not keep the collider alive, so it
    // turns empty, and the next ray goes on to the ground.
    Steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.transform(), nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "ground");
}

}  // namespace
}  // namespace physics_test
