/*
 * Fills one CameraPass with sorted draw lists. Begin points the collector at the pass, empties its
 * lists and derives six frustum planes; the Add methods then append items to the opaque or
 * transparent list according to the material, and Finish sorts both. Begin has to come first,
 * because Depth and the Add methods go through the stored pass pointer, and the pass needs its
 * viewProjection, position and forward set by then.
 */
#include "engine/render/render_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace engine {

void RenderCollector::Begin(CameraPass& pass, Vector3 cameraRight, Vector3 cameraUp) {
    pass_ = &pass;
    right_ = cameraRight;
    up_ = cameraUp;
    pass.opaque.clear();
    pass.transparent.clear();
    pass.dynamicVertices.clear();
    sequence_ = 0;
    // Clip-space planes (Gribb and Hartmann) of the view-projection matrix, normalised.
    const Matrix4x4& m = pass.viewProjection;
    // Planes come in pairs per matrix row: p = 2 gives row 1 with sign +1 (w + y >= 0), p = 3
    // gives row 1 with sign -1 (w - y >= 0).
    for (int p = 0; p < 6; ++p) {
        const int row = p / 2;
        const float sign = (p % 2 == 0) ? 1.0f : -1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            planes_[p][c] = m.at(3, c) + sign * m.at(row, c);
            if (c < 3) len += planes_[p][c] * planes_[p][c];
        }
        len = std::sqrt(len);
        // A zero normal is left undivided, which avoids NaN planes.
        if (len > 0)
            for (float& v : planes_[p])
                v /= len;
    }
}

bool RenderCollector::Visible(Vector3 c, float radius) const {
    // The planes are normalised, so the sum is a signed distance in world units. The test is
    // conservative: a sphere just outside a frustum corner can still pass.
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

float RenderCollector::Depth(Vector3 worldPoint) const {
    return Vector3::Dot(worldPoint - pass_->position, pass_->forward);
}

void RenderCollector::AddMesh(const Mesh* mesh, int subMesh, const Material* material,
                              const Matrix4x4& model, Vector3 worldCenter, int sortingOrder,
                              bool mirrored) {
    DrawItem item;
    item.mesh = mesh;
    item.subMesh = subMesh;
    item.material = material;
    item.model = model;
    item.depth = Depth(worldCenter);
    // Queue 3000 with sorting order 5 gives 3000005; a sorting order of 5000 counts as 999.
    item.order = material->renderQueue() * 1000 + std::clamp(sortingOrder, -999, 999);
    item.mirrored = mirrored;
    item.sequence = sequence_++;
    (material->isTransparent() ? pass_->transparent : pass_->opaque).push_back(item);
}

DynamicVertex* RenderCollector::AddQuads(int quadCount, const Material* material,
                                         const Texture2D* texture, Color tint, Vector3 worldCenter,
                                         int sortingOrder) {
    if (quadCount <= 0) return nullptr;
    DrawItem item;
    item.material = material;
    item.texture = texture;
    item.tint = tint;
    // Stored as an index, since growing the vertex buffer can move it. With 8 vertices present, 2
    // quads get firstVertex 8 and vertexCount 8.
    item.firstVertex = static_cast<std::uint32_t>(pass_->dynamicVertices.size());
    item.vertexCount = static_cast<std::uint32_t>(quadCount) * 4;
    item.depth = Depth(worldCenter);
    item.order = material->renderQueue() * 1000 + std::clamp(sortingOrder, -999, 999);
    item.sequence = sequence_++;
    (material->isTransparent() ? pass_->transparent : pass_->opaque).push_back(item);
    pass_->dynamicVertices.resize(pass_->dynamicVertices.size() + item.vertexCount);
    // Taken after the resize; pointers from earlier calls may now dangle.
    return pass_->dynamicVertices.data() + item.firstVertex;
}

void RenderCollector::Finish() {
    // Opaque: grouped by material to save state changes, then front to back so hidden pixels
    // are rejected early. Transparent: back to front so blending composes correctly.
    std::sort(pass_->opaque.begin(), pass_->opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        // Comparing addresses is enough to put equal materials side by side; which material goes
        // first can differ between runs.
        if (a.material != b.material) return a.material < b.material;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    // std::sort with a full tie-break: stable_sort would allocate a buffer every frame.
    std::sort(pass_->transparent.begin(), pass_->transparent.end(),
              [](const DrawItem& a, const DrawItem& b) {
                  if (a.order != b.order) return a.order < b.order;
                  if (a.depth != b.depth) return a.depth > b.depth;
                  return a.sequence < b.sequence;
              });
}

}  // namespace engine
