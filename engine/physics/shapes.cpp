// Bullet shapes for the colliders, and the mass distribution of a compound.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/physics/backend.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics_detail {
namespace {

constexpr float kPi = 3.14159265358979f;
// Half-extents and radii below this count as zero, and the collider is refused.
constexpr float kMinExtent = 1e-6f;
// Bullet rounds convex shapes by a margin; keep it well inside small shapes.
constexpr float kMargin = 0.04f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Returns false in every case so that a builder can log and fail in one return statement.
bool Refuse(const Collider& c, const char* kind, const char* why) {
    Log(std::string(kind) + " " + c.name() + ": " + why + "; it is not simulated");
    return false;
}

// Treats the shape as a solid box of 1 kg filling its local bounds: edges (2, 4, 6) give volume 48
// and a moment about x of (16 + 36) / 12 = 4.33. The volume floor keeps a flat mesh from weighing
// nothing when ComputeMass shares out the mass.
void BoxInertiaFromAabb(const btCollisionShape& shape, btVector3& inertia, float& volume) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    volume = std::max(e.x() * e.y() * e.z(), 1e-9f);
    inertia = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                        e.x() * e.x() + e.y() * e.y()) /
              12.0f;
}

bool BuildMesh(ColliderProxy& cp, const MeshCollider& m, Vector3 scale) {
    const auto& mesh = m.sharedMesh();
    if (!mesh || mesh->indices.empty()) return Refuse(m, "MeshCollider", "it has no mesh");
    if (m.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : mesh->vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        // The points were added without updating the bounds, so that is done once here; the
        // inertia estimate below reads them.
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        cp.shape = std::move(hull);
    } else {
        cp.meshVertices.clear();
        cp.meshVertices.reserve(mesh->vertices.size() * 3);
        for (const Vector3& v : mesh->vertices) {
            // The signed scale is baked into the vertices, so a negative one mirrors the mesh.
            const Vector3 s = Vector3::Scale(v, scale);
            cp.meshVertices.insert(cp.meshVertices.end(), {s.x, s.y, s.z});
        }
        cp.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
        // Bullet keeps pointers to these arrays and copies nothing, so meshVertices and
        // meshIndices must stay unchanged for as long as the shape lives.
        cp.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(cp.meshIndices.size() / 3), cp.meshIndices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
            cp.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        cp.shape = std::make_unique<btBvhTriangleMeshShape>(cp.meshArray.get(), true);
    }
    BoxInertiaFromAabb(*cp.shape, cp.unitInertia, cp.volume);
    return true;
}

}  // namespace

namespace {
std::uint64_t g_shapeGeneration = 0;
}  // namespace

std::uint64_t ShapeGeneration() {
    return g_shapeGeneration;
}

bool BuildShape(ColliderProxy& cp, Vector3 scale) {
    // Counted before any return, so a refused build changes the number too. Trigger clearance
    // compares it to drop clear boxes remembered from before a rebuild.
    ++g_shapeGeneration;
    // The shape goes first because a mesh shape points into meshArray. After a refusal cp.shape
    // stays null.
    cp.shape.reset();
    cp.meshArray.reset();
    cp.offset.setIdentity();
    cp.builtScale = scale;
    // Sizes use the absolute scale, while the centre further down uses the signed one: with scale
    // x of -2, a centre at 1 moves to -2 and the box keeps a positive width.
    const Vector3 s = Abs(scale);
    const Collider& c = *cp.collider;
    Vector3 center;
    // Has to come before the size tests, because NaN compares false with kMinExtent and could pass
    // them.
    if (!scale.isFinite()) return Refuse(c, "Collider", "its scale is not finite");

    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vector3 half = Vector3::Scale(Abs(box->size()), s) * 0.5f;
        if (std::min(half.x, std::min(half.y, half.z)) < kMinExtent)
            return Refuse(c, "BoxCollider", "its size is zero");
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // Small boxes get a fifth of their thinnest half-extent: 0.1 gives 0.02, while from 0.2
        // upwards kMargin applies.
        shape->setMargin(std::min(kMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
        cp.volume = 8.0f * half.x * half.y * half.z;
        cp.shape = std::move(shape);
        center = box->center();
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
        // becomes 1.5.
        const float r = sphere->radius() * MaxComponent(s);
        if (r < kMinExtent) return Refuse(c, "SphereCollider", "its radius is zero");
        cp.shape = std::make_unique<btSphereShape>(r);
        cp.volume = 4.0f / 3.0f * kPi * r * r * r;
        center = sphere->center();
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int d = capsule->direction();
        const float axial = s[d];
        // The two axes across the capsule: for direction 1 these are 2 and 0. The direction must
        // be 0, 1 or 2, as it indexes the scale.
        const float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        const float r = capsule->radius() * radial;
        if (r < kMinExtent) return Refuse(c, "CapsuleCollider", "its radius is zero");
        // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5 leaves a
        // cylinder of 1. A capsule shorter than its diameter is clamped to 0 and becomes a ball.
        const float cylinder = std::max(capsule->height() * axial - 2.0f * r, 0.0f);
        if (d == 0)
            cp.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (d == 2)
            cp.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            cp.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        cp.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        center = capsule->center();
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        if (!BuildMesh(cp, *mesh, scale)) return false;
    } else {
        return Refuse(c, "Collider", "its shape is unknown");
    }
    // Meshes already have their inertia from BuildMesh. The others are asked at mass 1, which
    // makes the result per kilogram.
    if (!dynamic_cast<const MeshCollider*>(&c))
        cp.shape->calculateLocalInertia(1.0f, cp.unitInertia);
    cp.offset.setOrigin(ToBt(Vector3::Scale(center, scale)));
    cp.shape->setUserIndex(kColliderTag);
    // Leads from the shape back to its collider, so cp must keep its address while the shape is in
    // use.
    cp.shape->setUserPointer(&cp);
    return true;
}

// Shares the mass by volume, as if all solids had one density: volumes 1 and 3 at x = 0 and x = 4
// get shares 0.25 and 0.75, which puts the centre at x = 3. Everything is per kilogram, so a
// change of mass needs no new tensor.
MassProperties ComputeMass(const std::vector<ColliderProxy*>& solids) {
    MassProperties mp;
    if (solids.empty()) return mp;  // a point mass with unit inertia per kilogram
    double total = 0;
    for (const ColliderProxy* c : solids)
        total += c->volume;
    // Written as a negation so that NaN is caught as well as zero, before the divisions below.
    if (!(total > 0)) total = 1;
    btVector3 com(0, 0, 0);
    for (const ColliderProxy* c : solids)
        com += c->local.getOrigin() * static_cast<btScalar>(c->volume / total);
    // Inertia about the centre of mass: each child's own tensor turned into the body axes, plus
    // the parallel-axis term.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderProxy* c : solids) {
        const auto m = static_cast<btScalar>(c->volume / total);
        const btMatrix3x3& r = c->local.getBasis();
        btMatrix3x3 own = r.scaled(c->unitInertia * m) * r.transpose();
        const btVector3 d = c->local.getOrigin() - com;
        const btScalar d2 = d.length2();
        // For d = (1, 0, 0) this is diag(0, 1, 1): an offset along x adds inertia about y and z
        // only.
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                          -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),  //
                          -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
        for (int i = 0; i < 3; ++i)
            tensor[i] += own[i] + shift[i] * m;
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    // Works in place: tensor ends up diagonal, holding the principal moments, and axes receives
    // the rotation to them.
    tensor.diagonalize(axes, btScalar(1e-7), 32);
    mp.com = com;
    mp.axes = axes;
    // The floor matters because Bullet reads a zero moment as an axis that cannot turn.
    for (int i = 0; i < 3; ++i)
        mp.inertiaPerMass[i] = std::max(tensor[i][i], btScalar(1e-7));
    return mp;
}

}  // namespace engine::physics_detail
