#pragma once
// Triangle geometry: positions, normals, texture coordinates and colours per vertex, and one or
// more sub-meshes (index ranges), each drawn with the renderer's material of the same index.
// Triangles wind clockwise seen from their front, the engine's convention; the face normal of
// (a, b, c) is Cross(b - a, c - a).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/render_bounds.h"

namespace engine {

class Mesh : public GpuResource {
  public:
    struct SubMesh {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Attribute lists other than positions may be empty (normals then read as up, texture
    // coordinates as zero, colours as white) or must have one entry per vertex.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Replaces the triangles of one sub-mesh (growing the sub-mesh count as needed). Throws
    // std::invalid_argument when the count is not a multiple of three or an index is out of
    // range.
    void SetTriangles(const std::vector<std::uint32_t>& triangles, int subMesh = 0);
    std::vector<std::uint32_t> GetTriangles(int subMesh = 0) const;
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    const SubMesh& subMesh(int i) const { return subMeshes_.at(static_cast<std::size_t>(i)); }
    // Every sub-mesh's indices, one after another.
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Smooth normals averaged over shared vertices (flat for meshes whose faces share none).
    void RecalculateNormals();
    void RecalculateBounds();
    const RenderBounds& bounds() const { return bounds_; }
    void Clear();

  private:
    void CheckAttribute(std::size_t count, const char* what) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    RenderBounds bounds_;
};

}  // namespace engine
