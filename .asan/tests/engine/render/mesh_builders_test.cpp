#include "engine/render/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Volume by the divergence theorem: positive only when every face winds clockwise seen from
// outside (the engine's front), and equal to the solid's volume only when the surface is
// closed. Catches flipped faces and missing ones alike.
float SignedVolume(const Mesh& m) {
    double v = 0;
    const auto& p = m.vertices();
    const auto& idx = m.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        v += Vector3::Dot(p[idx[i]], Vector3::Cross(p[idx[i + 1]], p[idx[i + 2]]));
    return static_cast<float>(v / 6.0);
}

// Every stored normal is the face's own normal (flat shading) of unit length.
void ExpectFlatNormals(const Mesh& m) {
    const auto& p = m.vertices();
    const auto& n = m.normals();
    const auto& idx = m.indices();
    ASSERT_EQ(n.size(), p.size());
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 face =
            Vector3::Cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]).normalized();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(n[idx[i + k]].magnitude(), 1, 1e-4f);
            EXPECT_GT(Vector3::Dot(n[idx[i + k]], face), 0.99f) << m.name << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuildersTest, ShapesAreClosedOutwardFacingAndFlat) {
    const float pi = Mathf::PI;
    const int n = 12;
    const float polygon = 0.5f * n * std::sin(2 * pi / n);  // area of a unit-radius 12-gon
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> build;
        float volume;
        float tolerance;
    } cases[] = {
        {"box",
         [] {
             return MeshBuilders::Box({2, 3, 4});
         },
         24, 1e-3f},
        {"cylinder", [] { return MeshBuilders::Cylinder(1, 2, 12); }, polygon * 2, 1e-3f},
        {"sphere", [] { return MeshBuilders::Sphere(1, 24, 16); }, 4.0f / 3 * pi, 0.15f},
        {"capsule", [] { return MeshBuilders::Capsule(0.5f, 3, 24, 6); },
         pi * 0.25f * 2 + 4.0f / 3 * pi * 0.125f, 0.08f},
        {"torus", [] { return MeshBuilders::Torus(2, 0.5f, 32, 16); }, 2 * pi * pi * 2 * 0.25f,
         0.5f},
        {"wedge",
         [] {
             return MeshBuilders::Wedge({2, 1, 3});
         },
         3, 1e-3f},
        {"track",
         [] {
             return MeshBuilders::ExtrudeProfile({{0, 0}, {-10, 0}}, 4, 0.5f);
         },
         20, 1e-3f},
        {"bent track",
         [] {
             return MeshBuilders::ExtrudeProfile({{5, 0}, {0, 0}, {-4, 2}, {-8, 2}}, 2, 0.5f);
         },
         -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.build();
        ASSERT_FALSE(mesh->indices().empty());
        const float v = SignedVolume(*mesh);
        if (c.volume > 0)
            EXPECT_NEAR(v, c.volume, c.tolerance);
        else
            EXPECT_GT(v, 0);
        ExpectFlatNormals(*mesh);
    }
}

TEST(MeshBuildersTest, BoundsAreCentredOnTheOrigin) {
    const RenderBounds b = MeshBuilders::Box({2, 4, 6})->bounds();
    EXPECT_EQ(b.center, Vector3::zero());
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    const RenderBounds w = MeshBuilders::Wedge({2, 4, 6})->bounds();
    EXPECT_EQ(w.center, Vector3::zero());
}

TEST(MeshBuildersTest, TrackSurfaceFacesUpWhenRunningTowardsMinusZ) {
    auto mesh = MeshBuilders::ExtrudeProfile({{0, 1}, {-10, 1}}, 4, 0.5f);
    // The highest faces are the riding surface: their normal is up, and they sit at y = 1.
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    int up = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (std::fabs(p[i].y - 1) < 1e-5f && n[i].y > 0.99f) ++up;
    EXPECT_EQ(up, 6);  // two triangles
    EXPECT_NEAR(mesh->bounds().min().y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().x, 4, 1e-5f);
}

TEST(MeshBuildersTest, TrackRejectsBadInput) {
    EXPECT_THROW(MeshBuilders::ExtrudeProfile({{0, 0}}, 1), std::invalid_argument);
    EXPECT_THROW(MeshBuilders::ExtrudeProfile({{0, 0}, {1, 0}}, 0), std::invalid_argument);
}

TEST(MeshTest, TrianglesAreCheckedAndSubMeshesKeepTheirRanges) {
    Mesh m("m");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_THROW(m.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(m.SetTriangles({0, 1, 4}), std::invalid_argument);
    EXPECT_THROW(m.SetNormals({Vector3::up()}), std::invalid_argument);
    m.SetTriangles({0, 1, 2});
    m.SetTriangles({1, 3, 2}, 1);
    m.SetTriangles({2, 1, 0, 1, 3, 2});  // the first grows; the second keeps its triangle
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<std::uint32_t>{2, 1, 0, 1, 3, 2}));
    EXPECT_EQ(m.GetTriangles(1), (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_EQ(m.subMesh(1).indexStart, 6u);
    const auto before = m.version();
    m.RecalculateNormals();
    EXPECT_GT(m.version(), before);  // a change the GPU copy must follow
}

}  // namespace
}  // namespace engine
