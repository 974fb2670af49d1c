// World poses are remembered between reads; every change up the chain must show in the next read,
// bit for bit what a hierarchy that was never read gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

// The pointers are raw and the tests index them by position: links[1] and links[2] are the middle,
// and tip() is whatever was pushed last. Build always pushes four, which tip() relies on, since
// back() on an empty vector is undefined.
struct Chain {
    std::vector<Transform*> links;  // root first
    Transform* tip() const { return links.back(); }
};

// root -> a -> b -> tip, with rotations and scales at every level (uniform ones, whose world
// positions are composed from the parent's world values, or non-uniform ones, which skew).
Chain Build(const char* prefix, bool uniform = false) {
    Chain c;
    Transform* parent = nullptr;
    // The index feeds every value, so no two levels share a pose and a link mistaken for its
    // neighbour gives different numbers. At i = 2 the position is (1, 3, -0.5), the angles are
    // (20, 27, -14) and k is 1.2.
    for (int i = 0; i < 4; ++i) {
        GameObject* o = GameObject::Create(std::string(prefix) + std::to_string(i), parent);
        Transform* t = o->transform();
        t->SetLocalPosition({0.5f * i, 1.0f + i, -0.25f * i});
        t->SetLocalRotation(Quaternion::Euler(10.0f * i, 25.0f + i, -7.0f * i));
        const float k = 1.0f + 0.1f * i;
        t->SetLocalScale(uniform ? Vector3{k, k, k} : Vector3{k, 1.0f, 0.9f});
        c.links.push_back(t);
        parent = t;
    }
    return c;
}

// Exact equality is deliberate: both chains hold the same local values and must reach the world
// ones through the same arithmetic. A tolerance would let a remembered pose that was rebuilt along
// another route pass.
void ExpectSameBits(const Transform& warm, const Transform& cold) {
    const Vector3 wp = warm.position(), cp = cold.position();
    const Quaternion wr = warm.rotation(), cr = cold.rotation();
    const Vector3 ws = warm.lossyScale(), cs = cold.lossyScale();
    EXPECT_EQ(wp.x, cp.x);
    EXPECT_EQ(wp.y, cp.y);
    EXPECT_EQ(wp.z, cp.z);
    EXPECT_EQ(wr.x, cr.x);
    EXPECT_EQ(wr.y, cr.y);
    EXPECT_EQ(wr.z, cr.z);
    EXPECT_EQ(wr.w, cr.w);
    EXPECT_EQ(ws.x, cs.x);
    EXPECT_EQ(ws.y, cs.y);
    EXPECT_EQ(ws.z, cs.z);
}

}  // namespace

TEST(TransformCache, EveryChangeUpTheChainShowsInTheNextRead) {
    using Change = std::function<void(Chain&)>;
    // Each entry takes the chain as a parameter, so one lambda can be run on the warm and the cold
    // chain alike. World setters, local setters and re-parenting all appear, because each is a
    // separate way to make a remembered pose wrong.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"root moves",
         [](Chain& c) {
             c.links[0]->SetPosition({3, -2, 7});
         }},
        {"root turns", [](Chain& c) { c.links[0]->SetRotation(Quaternion::Euler(0, 90, 30)); }},
        {"middle scales",
         [](Chain& c) {
             c.links[1]->SetLocalScale({2, 0.5f, 1});
         }},
        {"middle scales uniformly",
         [](Chain& c) {
             c.links[1]->SetLocalScale({2, 2, 2});
         }},
        {"middle turns locally",
         [](Chain& c) { c.links[2]->SetLocalRotation(Quaternion::Euler(45, 0, 0)); }},
        {"tip moves in world",
         [](Chain& c) {
             c.tip()->SetPosition({1, 1, 1});
         }},
        {"tip turns in world",
         [](Chain& c) { c.tip()->SetRotation(Quaternion::Euler(-20, 10, 5)); }},
        {"middle re-parented to the root",
         [](Chain& c) { c.links[2]->SetParent(c.links[0], false); }},
        {"tip detached", [](Chain& c) { c.tip()->SetParent(nullptr, true); }},
    };
    for (const bool uniform : {false, true})
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            SCOPED_TRACE(uniform ? "uniform scales" : "non-uniform scales");
            // World and chains are rebuilt for every combination, so each change starts from the
            // poses Build gives and not from what the previous entry left behind.
            World world;
            Chain warm = Build("warm", uniform);
            Chain cold = Build("cold", uniform);
            // Read everything so the warm chain has remembered poses, then change both alike.
            for (Transform* t : warm.links)
                (void)t->position(), (void)t->rotation(), (void)t->lossyScale();
            change(warm);
            // The test has read nothing from the cold chain up to here, which is what makes it the
            // reference.
            change(cold);
            // All links are compared, not just the changed one: those below must follow the
            // change, and those above must keep their pose.
            for (std::size_t i = 0; i < warm.links.size(); ++i)
                ExpectSameBits(*warm.links[i], *cold.links[i]);
            // A second read of an unchanged chain gives the same again.
            ExpectSameBits(*warm.tip(), *cold.tip());
        }
}

TEST(TransformCache, AChildReadBeforeItsParentMovesIsNotStale) {
    World world;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // These two reads are needed for the test to mean anything: they give the child a pose to
    // remember before the parent changes.
    EXPECT_EQ(child->transform()->position().z, 1.0f);
    EXPECT_EQ(child->transform()->rotation().w, 1.0f);
    parent->transform()->SetPosition({0, 5, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    parent->transform()->SetLocalScale({3, 3, 3});
    // The local offset (0, 0, 1) is scaled to (0, 0, 3), turned by 180 degrees to (0, 0, -3) and
    // moved by the parent to (0, 5, -3).
    const Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -3.0f, 1e-5f);
    // A half turn about Y is the quaternion (0, 1, 0, 0) or its negative, which is the same
    // rotation, so the sign is dropped.
    EXPECT_NEAR(std::fabs(child->transform()->rotation().y), 1.0f, 1e-6f);
    EXPECT_EQ(child->transform()->lossyScale().x, 3.0f);
}

TEST(TransformCache, WorldPositionsAgreeWithTheWholeChainsMatrix) {
    for (const bool uniform : {false, true}) {
        SCOPED_TRACE(uniform ? "uniform scales" : "non-uniform scales");
        World world;
        Chain c = Build("chain", uniform);
        for (int round = 0; round < 2; ++round) {
            for (Transform* t : c.links) {
                // Sending the origin through the matrix yields its translation, an independent
                // route to the position. The two routes round differently, hence a tolerance here
                // where the warm and cold comparison has none.
                const Vector3 expected = t->localToWorldMatrix().MultiplyPoint(Vector3::zero());
                const Vector3 p = t->position();
                EXPECT_NEAR(p.x, expected.x, 1e-4f);
                EXPECT_NEAR(p.y, expected.y, 1e-4f);
                EXPECT_NEAR(p.z, expected.z, 1e-4f);
            }
            // Again with the remembered parents stale.
            c.links[0]->SetRotation(Quaternion::Euler(30, -60, 15));
            c.links[1]->SetLocalPosition({2, -1, 0.5f});
        }
    }
}
