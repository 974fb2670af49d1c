// Sphere casts against triangle meshes are swept by our own sphere-triangle test. These tests
// pin its cases (face, edge, corner, either side, starting in contact, moving away) and compare
// whole casts with Bullet's own convex sweep over a bumpy, turned mesh.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/bullet_math.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_sweep.h"
#include "physics_fixture.h"
#include "tests/support/allocation_counter.h"

namespace physics_test {
namespace {

using engine::physics_detail::FromBt;
using engine::physics_detail::kSweepContactGap;
using engine::physics_detail::SphereSweepHit;
using engine::physics_detail::SweepSphereTriangle;
using engine::physics_detail::ToBt;

// The right triangle (0,0,0) (2,0,0) (0,0,2) in the y = 0 plane.
const btVector3 kTriangle[3] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};

struct SweepCase {
    const char* name;
    btVector3 from, motion;
    bool hits;
    btScalar fraction;  // when it hits
    btVector3 point, normal;
};

TEST(SphereSweep, FaceEdgeCornerAndMisses) {
    const btScalar r = 0.5f;
    const btScalar s = std::sqrt(0.5f);
    const SweepCase cases[] = {
        // Straight down onto the face, from above and from below (either side counts).
        {"face", {0.5f, 3, 0.5f}, {0, -4, 0}, true, 2.5f / 4, {0.5f, 0, 0.5f}, {0, 1, 0}},
        {"face from below",
         {0.5f, -2, 0.5f},
         {0, 4, 0},
         true,
         1.5f / 4,
         {0.5f, 0, 0.5f},
         {0, -1, 0}},
        // Sideways into the edge on z = 0: the centre meets the edge's cylinder at distance r.
        {"edge", {1, 0, -3}, {0, 0, 4}, true, 2.5f / 4, {1, 0, 0}, {0, 0, -1}},
        // Down past the edge, 0.3 m outside it: touches where the centre is r from the edge.
        {"edge from above",
         {1, 2, -0.3f},
         {0, -4, 0},
         true,
         (2 - 0.4f) / 4,
         {1, 0, 0},
         {0, 0.8f, -0.6f}},
        // At the corner (0,0,0) from the outside diagonal.
        {"corner",
         {-2, 0, -2},
         {2, 0, 2},
         true,
         (2 * std::sqrt(2.0f) - r) / (2 * std::sqrt(2.0f)),
         {0, 0, 0},
         {-s, 0, -s}},
        // The hypotenuse edge from outside: from (2,0,2) towards (1,0,1).
        {"hypotenuse",
         {2, 0, 2},
         {-1, 0, -1},
         true,
         (std::sqrt(2.0f) - r) / std::sqrt(2.0f),
         {1, 0, 1},
         {s, 0, s}},
        // Misses: passing beside, moving away, stopping short, moving along the plane above it.
        {"beside", {3, 2, 3}, {0, -4, 0}, false, 0, {}, {}},
        {"away", {0.5f, 1, 0.5f}, {0, 3, 0}, false, 0, {}, {}},
        {"short", {0.5f, 3, 0.5f}, {0, -2, 0}, false, 0, {}, {}},
        {"parallel", {-1, 0.6f, 0.5f}, {4, 0, 0}, false, 0, {}, {}},
        // Starting in contact (within the gap) or overlapping: no hit, whichever way it moves.
        {"touching", {0.5f, r + 0.5f * kSweepContactGap, 0.5f}, {0, -1, 0}, false, 0, {}, {}},
        {"overlapping", {0.5f, 0.2f, 0.5f}, {0, -1, 0}, false, 0, {}, {}},
        {"overlapping sideways", {0.5f, 0.2f, 0.5f}, {3, 0, 0}, false, 0, {}, {}},
        // Just outside the gap: it hits almost at once.
        {"near",
         {0.5f, r + 3 * kSweepContactGap, 0.5f},
         {0, -1, 0},
         true,
         3 * kSweepContactGap,
         {0.5f, 0, 0.5f},
         {0, 1, 0}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SphereSweepHit hit;
        const bool hits = SweepSphereTriangle(c.from, c.motion, r, kTriangle, 1, hit);
        ASSERT_EQ(hits, c.hits);
        if (!hits) continue;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-4f);
        EXPECT_TRUE(Near(FromBt(hit.point), FromBt(c.point), 1e-4f));
        EXPECT_TRUE(Near(FromBt(hit.normal), FromBt(c.normal), 1e-4f));
        // The sphere at the hit touches the point, along the normal.
        const btVector3 centre = c.from + c.motion * hit.fraction;
        EXPECT_NEAR((centre - hit.point).length(), r, 1e-4f);
        // A limit below the hit refuses it.
        EXPECT_FALSE(
            SweepSphereTriangle(c.from, c.motion, r, kTriangle, hit.fraction * 0.99f, hit));
    }
}

// A grid of cells with random heights: ridges, valleys, peaks and pits for the edges and
// corners, in an object turned and moved off the origin.
struct BumpyMesh {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    Vector3 position{3, 1, -2};
    Quaternion rotation = Quaternion::Euler(10, 25, -5);

    explicit BumpyMesh(std::mt19937& rng) {
        constexpr int n = 8;
        std::uniform_real_distribution<float> height(-0.4f, 0.4f);
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                vertices.push_back({x - n / 2.0f, height(rng), z - n / 2.0f});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }
};

float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / Vector3::Dot(ab, ab), 0.0f, 1.0f);
    return (p - (a + ab * t)).magnitude();
}

// Distance from a point to the mesh (in the mesh's frame): the plane where the foot falls
// inside a triangle, else the nearest edge.
float MeshDistance(const BumpyMesh& mesh, Vector3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                      c = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        const float h = Vector3::Dot(p - a, n);
        const Vector3 f = p - n * h;
        const bool inside = Vector3::Dot(Vector3::Cross(b - a, f - a), n) >= 0 &&
                            Vector3::Dot(Vector3::Cross(c - b, f - b), n) >= 0 &&
                            Vector3::Dot(Vector3::Cross(a - c, f - c), n) >= 0;
        best = std::min(best, inside ? std::fabs(h)
                                     : std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c),
                                                 SegmentDistance(p, c, a)}));
    }
    return best;
}

// The same mesh in a bare Bullet collision world, cast with Bullet's convex sweep and the rule
// the engine applies to its results (a sweep that starts in a shape does not hit it).
struct BulletReference {
    struct Closest final : btCollisionWorld::ConvexResultCallback {
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            if (r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            point = r.m_hitPointLocal;
            normal = r.m_hitNormalLocal;
            hit = true;
            return r.m_hitFraction;
        }
        bool hit = false;
        btVector3 point, normal;
    };

    explicit BulletReference(const BumpyMesh& mesh)
        : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        for (const Vector3& v : mesh.vertices)
            coords.insert(coords.end(), {v.x, v.y, v.z});
        for (std::uint32_t i : mesh.indices)
            indices.push_back(static_cast<int>(i));
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(mesh.vertices.size()), coords.data(), 3 * sizeof(btScalar));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(engine::physics_detail::Pose(mesh.position, mesh.rotation));
        world.addCollisionObject(&object);
    }

    Closest Cast(Vector3 origin, float radius, Vector3 direction, float distance) {
        btSphereShape sphere(radius);
        Closest cb;
        world.convexSweepTest(
            &sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
            btTransform(btQuaternion::getIdentity(), ToBt(origin + direction * distance)), cb, 0);
        return cb;
    }

    std::vector<btScalar> coords;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btCollisionObject object;
};

TEST_F(PhysicsTest, MeshSphereCastsAgreeWithBulletsSweep) {
    std::mt19937 rng(20240611);
    const BumpyMesh mesh(rng);
    GameObject* o = GameObject::Create("bumps");
    o->transform()->SetPosition(mesh.position);
    o->transform()->SetRotation(mesh.rotation);
    o->AddComponent<MeshCollider>()->SetMesh(mesh.vertices, mesh.indices);
    BulletReference bullet(mesh);

    std::uniform_real_distribution<float> across(-3.5f, 3.5f), above(0.7f, 2.5f),
        radius(0.05f, 0.7f), length(0.3f, 4), unit(-1, 1);
    int hits = 0, borderline = 0, clearStarts = 0;
    float worstDistance = 0, worstGap = 0, worstNormal = 0, worstPoint = 0;
    const int casts = 2000;
    for (int i = 0; i < casts; ++i) {
        const Vector3 local(across(rng), above(rng), across(rng));
        const Vector3 origin = mesh.position + mesh.rotation * local;
        // Mostly downwards, some sideways and upwards from low starts (into ridges and pits).
        Vector3 direction(unit(rng), unit(rng) - (i % 4 == 0 ? 0.0f : 1.0f), unit(rng));
        direction = direction.normalized();
        const float r = radius(rng), distance = length(rng);
        SCOPED_TRACE(i);

        RaycastHit ours;
        const bool weHit = Physics::SphereCast(origin, r, direction, ours, distance);
        const auto theirs = bullet.Cast(origin, r, direction, distance);
        if (weHit != theirs.hit) {
            // Only where the sphere ends or starts within Bullet's tolerance of the mesh.
            RaycastHit longer;
            const bool nearEnd =
                Physics::SphereCast(origin, r, direction, longer, distance + 0.003f) &&
                longer.distance >= distance - 0.003f;
            const Vector3 start = Quaternion::Inverse(mesh.rotation) * (origin - mesh.position);
            const bool nearStart = std::fabs(MeshDistance(mesh, start) - r) < 0.003f;
            EXPECT_TRUE(nearEnd || nearStart) << "ours " << weHit << ", Bullet's " << theirs.hit;
            ++borderline;
            continue;
        }
        if (!weHit) continue;
        ++hits;
        // Bullet advances until it is within a millimetre of contact (exact on faces), so it
        // stops at most that far short, measured along the contact normal.
        const float theirDistance = theirs.m_closestHitFraction * distance;
        const float along = std::fabs(Vector3::Dot(ours.normal, direction));
        const float shortBy = ours.distance - theirDistance;
        EXPECT_GE(shortBy, -2e-4f) << ours.distance << " vs " << theirDistance;
        EXPECT_LE(shortBy * along, 1.1e-3f) << ours.distance << " vs " << theirDistance;
        worstGap = std::max(worstGap, shortBy * along);
        worstDistance = std::max(worstDistance, std::fabs(shortBy));
        // Ours is the exact contact: the sphere there touches the mesh at the point, which lies
        // on the mesh, along the normal.
        const auto toLocal = [&](Vector3 w) {
            return Quaternion::Inverse(mesh.rotation) * (w - mesh.position);
        };
        const Vector3 centre = origin + direction * ours.distance;
        EXPECT_NEAR((centre - ours.point).magnitude(), r, 2e-4f);
        // (A sphere starting clear of the mesh meets nothing earlier; one starting in contact
        // ignores what it touched and may still overlap that at the hit.)
        if (MeshDistance(mesh, toLocal(origin)) > r + 2 * kSweepContactGap) {
            ++clearStarts;
            EXPECT_NEAR(MeshDistance(mesh, toLocal(centre)), r, 2e-4f);
        }
        EXPECT_LT(MeshDistance(mesh, toLocal(ours.point)), 2e-4f);
        EXPECT_TRUE(Near(ours.normal, (centre - ours.point).normalized(), 2e-3f));
        // Bullet's normal and point are taken where it stopped, up to a millimetre before the
        // contact: close on faces, farther apart on grazing edge and corner contacts.
        Vector3 theirNormal = FromBt(theirs.normal).normalized();
        if (Vector3::Dot(theirNormal, direction) > 0) theirNormal = theirNormal * -1.0f;
        const float dn = (ours.normal - theirNormal).magnitude();
        const float dp = (ours.point - FromBt(theirs.point)).magnitude();
        worstNormal = std::max(worstNormal, dn);
        worstPoint = std::max(worstPoint, dp);
        EXPECT_LE(dn, 0.25f);
        EXPECT_LE(dp, 0.03f);
        EXPECT_EQ(ours.collider.get(), o->GetComponent<Collider>());
    }
    // Most casts hit something, and disagreements stay rare.
    EXPECT_GT(hits, casts / 3);
    EXPECT_GT(clearStarts, hits / 2);
    EXPECT_LT(borderline, casts / 100);
    std::printf(
        "mesh casts: %d hits (%d from clear starts), %d borderline; largest "
        "differences from Bullet: %.3f mm along the cast, %.3f mm along the normal, "
        "normal %.4f, point %.2f mm\n",
        hits, clearStarts, borderline, worstDistance * 1000, worstGap * 1000, worstNormal,
        worstPoint * 1000);
}

TEST_F(PhysicsTest, WarmSphereCastsAllocateNothing) {
    if (!allocation_counter::kAvailable) GTEST_SKIP() << "no allocation counting here";
    std::mt19937 rng(7);
    const BumpyMesh mesh(rng);
    GameObject* o = GameObject::Create("bumps");
    o->AddComponent<MeshCollider>()->SetMesh(mesh.vertices, mesh.indices);
    Box("crate", {0, 1, 0}, Vector3::one(), 0);
    RaycastHit hit;
    int hits = Physics::SphereCast({0, 3, 0}, 0.3f, Vector3::down(), hit, 5) ? 1 : 0;
    allocation_counter::Start();
    for (int i = 0; i < 50; ++i)
        hits += Physics::SphereCast({-3.0f + 0.12f * i, 3, 0.5f}, 0.3f, Vector3::down(), hit, 5);
    EXPECT_EQ(allocation_counter::Stop(), 0);
    EXPECT_EQ(hits, 51);
}

// A track mesh switched off and on again during a ride (half of a loop) keeps its built shape:
// switching it allocates nothing, casts find it only while it is on, and a mesh given to it while
// it was off is the one it has when it comes back.
TEST_F(PhysicsTest, AMeshSwitchedOffAndOnAllocatesNothingAndKeepsItsShapeUpToDate) {
    if (!allocation_counter::kAvailable) GTEST_SKIP() << "no allocation counting here";
    const std::vector<Vector3> flat = {{-4, 0, -4}, {4, 0, -4}, {-4, 0, 4}, {4, 0, 4}};
    const std::vector<std::uint32_t> quad = {0, 2, 1, 1, 2, 3};
    GameObject* o = GameObject::Create("loop half");
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->SetMesh(flat, quad);
    auto groundAt = [&] {
        RaycastHit hit;
        return Physics::Raycast({1, 5, 1}, Vector3::down(), hit, 10) ? hit.point.y : -100.0f;
    };
    ASSERT_FLOAT_EQ(groundAt(), 0.0f);
    auto toggle = [&](bool on) {
        mesh->SetEnabled(on);
        world.Frame(kStep);
        return groundAt();
    };
    EXPECT_EQ(toggle(false), -100.0f);
    EXPECT_FLOAT_EQ(toggle(true), 0.0f);  // the first round parks it
    allocation_counter::Start();
    float off = 0, on = 0;
    for (int i = 0; i < 5; ++i) {
        off += toggle(false);
        on += toggle(true);
    }
    EXPECT_EQ(allocation_counter::Stop(), 0);
    EXPECT_EQ(off, -500.0f);
    EXPECT_FLOAT_EQ(on, 0.0f);

    // A new mesh while it is off: one metre higher when it comes back.
    mesh->SetEnabled(false);
    std::vector<Vector3> raised = flat;
    for (Vector3& v : raised)
        v.y += 1;
    mesh->SetMesh(raised, quad);
    world.Frame(kStep);
    EXPECT_EQ(groundAt(), -100.0f);
    EXPECT_FLOAT_EQ(toggle(true), 1.0f);
}

}  // namespace
}  // namespace physics_test
