#pragma once
// A triangle mesh (track geometry) in the object's local space. Non-convex meshes are for static
// and kinematic geometry; a convex one is the hull of the vertices and may move with any body.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    struct MeshData {
        std::vector<Vector3> vertices;
        std::vector<std::uint32_t> indices;  // three per triangle
    };

    // Copies the arrays. Refused (one log line, mesh unchanged) when empty, when the index count
    // is not a multiple of three, when an index is out of range or a vertex is not finite.
    void SetMesh(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);
    // Shares an existing mesh (many colliders of one track piece).
    void SetSharedMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

  private:
    static bool Valid(std::span<const Vector3> vertices, std::span<const std::uint32_t> indices);
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = false;
};

}  // namespace engine
