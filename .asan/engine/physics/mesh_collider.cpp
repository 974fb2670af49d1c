/*
 * Checks and holds the triangle mesh of a collider. Both setters run the same validation before
 * touching mesh_, so a refused mesh leaves the old one in use. ShapeChanged follows once the new
 * state is stored.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

bool MeshCollider::Valid(std::span<const Vector3> vertices,
                         std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0) return false;
    for (const Vector3& v : vertices)
        if (!v.isFinite()) return false;
    // Indices are unsigned, so only the upper bound matters: with 4 vertices, 3 passes and 4 is
    // refused.
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) return false;
    return true;
}

void MeshCollider::SetMesh(std::span<const Vector3> vertices,
                           std::span<const std::uint32_t> indices) {
    if (!Valid(vertices, indices)) return Refuse("an empty or malformed mesh");
    // A new object is built because other colliders may share the one in mesh_.
    auto mesh = std::make_shared<MeshData>();
    mesh->vertices.assign(vertices.begin(), vertices.end());
    mesh->indices.assign(indices.begin(), indices.end());
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
    if (!mesh || !Valid(mesh->vertices, mesh->indices)) return Refuse("an empty or malformed mesh");
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

}  // namespace engine
