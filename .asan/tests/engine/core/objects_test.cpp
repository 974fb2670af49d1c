/*
 * Checks the object model: poses through parents, child order and lookup, tags and component
 * searches, deferred destruction, layers and random ranges. GameObject::Create is not told which
 * world to use, so each test that makes objects constructs its World first. Poses are worked out
 * by hand and compared with a tolerance. The destruction tests hold Ref handles across frames,
 * because a raw pointer could not tell that its object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

using namespace engine;

namespace {
// Compares each component with an absolute tolerance, since rotations by 90 or 45 degrees leave
// small rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
// Two empty types, so that a lookup can tell them apart by type alone.
struct Marker : Behaviour {};
struct OtherMarker : Behaviour {};
}  // namespace

TEST(Transform, WorldAndLocalPoseThroughParents) {
    World world;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90 degree yaw
    // turns it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), Vector3::right());
    child->transform()->SetPosition({10, 4, 0});
    // The way back: the world offset (0, 4, 0) lies on the yaw axis, so only the scale matters and
    // 4 / 2 = 2.
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    ExpectNear(
        parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({1, 2, 3})),
        {1, 2, 3});
    // The local origin passed through the matrix must land on the position, which ties the two
    // ways of computing a pose together.
    ExpectNear(child->transform()->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()),
               child->transform()->position());
}

TEST(Transform, SetParentKeepsOrReplacesTheWorldPose) {
    World world;
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    a->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 1});

    // With true the world pose is kept and the local one recomputed, so b stays unrotated under a
    // parent turned by 45 degrees.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    EXPECT_LT(Quaternion::Angle(b->transform()->rotation(), Quaternion::identity()), 0.01f);

    // Detaching without a flag also keeps the world pose, so b's local position is (1, 1, 1)
    // again, which the next step relies on.
    b->transform()->SetParent(nullptr);
    // With false the local numbers are kept instead, so b moves in the world to wherever a's pose
    // puts them.
    b->transform()->SetParent(a->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 1, 1});
    ExpectNear(b->transform()->position(), a->transform()->TransformPoint({1, 1, 1}));

    // A parent cannot become its own descendant's child.
    a->transform()->SetParent(b->transform());
    // The request is refused quietly: nothing is thrown and a stays a root.
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(Transform, ChildrenOrderFindAndBounds) {
    World world;
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"x", "y", "z"})
        GameObject::Create(n, root->transform());
    Transform* r = root->transform();
    EXPECT_EQ(r->GetChild(1)->name(), "y");
    // Moving the last child to the front shifts the others back: x, y, z becomes z, x, y.
    r->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(r->GetChild(0)->name(), "z");
    EXPECT_EQ(r->GetChild(0)->GetSiblingIndex(), 0);
    // Three children give valid indices 0 to 2; both sides of the range throw instead of returning
    // null.
    EXPECT_THROW(r->GetChild(3), std::out_of_range);
    EXPECT_THROW(r->GetChild(-1), std::out_of_range);
    GameObject::Create("deep", r->Find("y"));
    EXPECT_EQ(r->Find("y/deep")->name(), "deep");
    EXPECT_EQ(r->Find("nope"), nullptr);
    // The global lookup takes a path starting at a root object; below, a bare name is looked up
    // too.
    EXPECT_EQ(GameObject::Find("root/y/deep")->name(), "deep");
    r->Find("y")->gameObject()->SetActive(false);
    // deep was not switched off itself; its inactive parent y is enough to hide it.
    EXPECT_EQ(GameObject::Find("deep"), nullptr);  // inactive objects are not found
    EXPECT_NE(r->Find("y/deep"), nullptr);         // but children are
}

TEST(Objects, LookupsByTagTypeAndHierarchy) {
    World world;
    GameObject* root = GameObject::Create("root");
    root->SetTag("Player");
    root->AddComponent<Marker>();
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* om = leaf->AddComponent<OtherMarker>();
    EXPECT_EQ(GameObject::FindWithTag("Player"), root);
    EXPECT_TRUE(root->CompareTag("Player"));
    // The upward search passes mid, which has no Marker, and goes on to root.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), om);
    EXPECT_EQ(world.FindObjectOfType<OtherMarker>(), om);
    // leaf keeps its own active flag but is now inactive through its parent, so the default
    // searches must skip it.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), nullptr);
    // Passing true includes inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(true), om);
    EXPECT_EQ(world.FindObjectOfType<OtherMarker>(), nullptr);
}

TEST(Objects, DestructionIsDeferredAndHandlesReadEmpty) {
    World world;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* m = child->AddComponent<Marker>();
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Marker> markerRef(m);
    // Takes the child and its components along, though only the parent is named.
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the end of the frame
    // Searches skip the object as soon as it is marked, while handles to it still read as set.
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
    world.Frame(0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    // Access through an empty handle throws instead of touching a destroyed object, whereas
    // comparing with nullptr is allowed.
    EXPECT_THROW(markerRef->enabled(), MissingReferenceError);
    EXPECT_TRUE(markerRef == nullptr);

    GameObject* timed = GameObject::Create("timed");
    Ref<GameObject> timedRef(timed);
    Destroy(timed, 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay; two more make 0.12 s. Neither check sits
    // right on 0.1, where rounding could decide.
    for (int i = 0; i < 4; ++i)
        world.Frame(0.02f);
    EXPECT_TRUE(timedRef);
    for (int i = 0; i < 2; ++i)
        world.Frame(0.02f);
    EXPECT_FALSE(timedRef);

    GameObject* holder = GameObject::Create("holder");
    auto* gone = holder->AddComponent<Marker>();
    Ref<Marker> goneRef(gone);
    // Destroying a component leaves its object alive.
    Destroy(gone);
    world.Frame(0.01f);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(holder->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(holder->components().size(), 1u);  // the transform stays
}

TEST(Objects, SlotsAreReusedWithoutReviving) {
    World world;
    Ref<GameObject> old(GameObject::Create("old"));
    Destroy(old.get());
    // Destroy waits for the end of a frame, so the slot cannot be free for "fresh" before this.
    world.Frame(0.01f);
    GameObject* fresh = GameObject::Create("fresh");
    (void)fresh;
    EXPECT_FALSE(old);  // a new object in the same slot has another generation
}

TEST(Layers, NamesMasksAndRoom) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 10);
    // -1 marks an unknown name, since 0 is a real layer.
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    LayerMask m = LayerMask::GetMask("ground", "Ragdoll", "nope");
    // Bits 8 and 10 give 256 + 1024 = 1280; the unknown name adds no bit.
    EXPECT_EQ(m.value, (1u << 8) | (1u << 10));
    int added = LayerMask::AddLayer("Extra");
    // Only a lower bound, as 10 is the highest index checked above and other layers may have been
    // added before.
    EXPECT_GE(added, 11);
    // Adding a name twice returns the existing index and uses up no further layer.
    EXPECT_EQ(LayerMask::AddLayer("Extra"), added);
    EXPECT_EQ(LayerMask::LayerToName(added), "Extra");
}

TEST(Random, RangesFollowTheEngine) {
    Random r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // Integer bounds give 0, 1 or 2, while the float overload below may also return its
        // maximum.
        int v = r.Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // maximum excluded
        sawMin |= v == 0;
        float f = r.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // Equal bounds return that value, although excluding the maximum would leave nothing to pick.
    EXPECT_EQ(r.Range(5, 5), 5);
    // The same seed must give the same sequence, and each generator keeps its own state.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
