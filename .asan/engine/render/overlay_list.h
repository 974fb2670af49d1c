#pragma once
// Screen-space triangles drawn over every camera at full resolution: the interface layer. The
// UI fills it during its Render step; the render system draws and clears it at the end of the
// frame. Positions are pixels with the origin at the bottom-left of the screen. Textures must
// stay alive until the frame ends (null draws plain colour).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

// Pixels kept by a clip rectangle (scroll views, masks); origin bottom-left.
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct OverlayBatch {
    const Texture2D* texture = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;  // a multiple of three
    bool clipped = false;
    ClipRect clip;
};

class OverlayList {
  public:
    // `count` vertices, three per triangle. Consecutive calls with the same texture and clip
    // share one batch.
    void AddTriangles(const OverlayVertex* vertices, std::size_t count, const Texture2D* texture,
                      const ClipRect* clip = nullptr);
    // An axis-aligned rectangle; `uvMin`/`uvMax` pick the part of the texture.
    void AddRect(float x, float y, float width, float height, Color color,
                 const Texture2D* texture = nullptr, Vector2 uvMin = Vector2::zero(),
                 Vector2 uvMax = Vector2::one(), const ClipRect* clip = nullptr);
    void Clear();

    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    // The vertices from `first` on, to change in place (batches stay as they are).
    std::span<OverlayVertex> MutableVertices(std::size_t first) {
        if (first > vertices_.size()) first = vertices_.size();
        return {vertices_.data() + first, vertices_.size() - first};
    }
    const std::vector<OverlayBatch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }

  private:
    std::vector<OverlayVertex> vertices_;
    std::vector<OverlayBatch> batches_;
};

}  // namespace engine
