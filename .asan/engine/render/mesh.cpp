/*
 * Keeps a mesh's vertex attributes, its index list and its bounds consistent with each other.
 * Vertices are set first, since the other setters check their input against the vertex count. All
 * sub-meshes share one index list, each owning a contiguous range of it. Every change to the
 * arrays ends in MarkChanged, which tells a GPU backend to upload again.
 */
#include "engine/render/mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

// Zero entries are accepted and mean the attribute is absent: a mesh of 24 vertices takes 0 or 24
// normals. Callers check before storing, so a throw leaves the mesh unchanged.
void Mesh::CheckAttribute(std::size_t count, const char* what) const {
    if (count != 0 && count != vertices_.size())
        throw std::invalid_argument(std::string("Mesh ") + name + ": " + what + " has " +
                                    std::to_string(count) + " entries for " +
                                    std::to_string(vertices_.size()) + " vertices");
}

// Attributes survive when the count stays the same, so after moving vertices the old normals
// remain until they are set or recalculated.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Attributes of a different length no longer belong to these vertices.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    // A single index past the end discards all triangles: going from 24 to 20 vertices with index
    // 23 in use leaves none, and SetTriangles must be called again.
    for (std::uint32_t i : indices_)
        if (i >= vertices_.size()) {
            indices_.clear();
            subMeshes_.clear();
            break;
        }
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    CheckAttribute(n.size(), "normals");
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckAttribute(uv.size(), "uv");
    uv_ = std::move(uv);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Color> c) {
    CheckAttribute(c.size(), "colors");
    colors_ = std::move(c);
    MarkChanged();
}

// All input is checked before anything is modified, so a throw leaves the mesh as it was.
void Mesh::SetTriangles(const std::vector<std::uint32_t>& triangles, int subMesh) {
    if (subMesh < 0) throw std::invalid_argument("Mesh " + name + ": negative sub-mesh index");
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh " + name + ": triangle list is not a multiple of 3");
    for (std::uint32_t i : triangles)
        if (i >= vertices_.size())
            throw std::invalid_argument("Mesh " + name + ": index " + std::to_string(i) +
                                        " is out of range");
    const auto wanted = static_cast<std::size_t>(subMesh) + 1;
    // Skipped sub-meshes become empty ranges: setting sub-mesh 2 on an empty mesh creates three,
    // the first two without triangles.
    if (subMeshes_.size() < wanted) subMeshes_.resize(wanted, {});
    // Rebuild the index list with the replaced range in place.
    std::vector<std::uint32_t> rebuilt;
    rebuilt.reserve(indices_.size() + triangles.size());
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        SubMesh& sm = subMeshes_[s];
        const auto start = static_cast<std::uint32_t>(rebuilt.size());
        if (static_cast<int>(s) == subMesh) {
            rebuilt.insert(rebuilt.end(), triangles.begin(), triangles.end());
        } else {
            // The old range must be copied before indexStart is overwritten below. If ranges of 6
            // and 3 indices have the first replaced by 3, the second moves from start 6 to start
            // 3.
            rebuilt.insert(rebuilt.end(), indices_.begin() + sm.indexStart,
                           indices_.begin() + sm.indexStart + sm.indexCount);
        }
        sm.indexStart = start;
        sm.indexCount = static_cast<std::uint32_t>(rebuilt.size()) - start;
    }
    indices_ = std::move(rebuilt);
    MarkChanged();
}

std::vector<std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    const SubMesh& sm = this->subMesh(subMesh);
    return {indices_.begin() + sm.indexStart, indices_.begin() + sm.indexStart + sm.indexCount};
}

// Each face adds its normal to its three corners, so shared vertices come out smooth, and flat
// shading needs separate vertices per face. The cross product's length is twice the triangle's
// area, so larger faces weigh more.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Area-weighted: the unnormalised cross product.
        const Vector3 face =
            Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) {
        v = v.normalized();
        // Vertices without a usable face get an up normal, as a zero vector cannot be normalised
        // in the shader.
        if (v.sqrMagnitude() == 0) v = Vector3::up();
    }
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = RenderBounds::FromMinMax(lo, hi);
}

// The name and serial stay, so a backend sees the same resource with a newer version.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
    MarkChanged();
}

}  // namespace engine
