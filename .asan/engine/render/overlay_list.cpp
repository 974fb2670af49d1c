/*
 * Collects triangles into one vertex list and groups neighbouring ones that share texture and clip
 * into batches. AddRect goes through AddTriangles, which alone creates batches.
 */
#include "engine/render/overlay_list.h"

namespace engine {
namespace {
bool SameClip(const OverlayBatch& b, const ClipRect* clip) {
    if (!clip) return !b.clipped;
    return b.clipped && b.clip.x == clip->x && b.clip.y == clip->y && b.clip.width == clip->width &&
           b.clip.height == clip->height;
}
}  // namespace

void OverlayList::AddTriangles(const OverlayVertex* vertices, std::size_t count,
                               const Texture2D* texture, const ClipRect* clip) {
    // Drops an incomplete last triangle: 7 vertices become 6.
    count -= count % 3;
    if (count == 0) return;
    // Only the latest batch can grow, which keeps the drawing order: textures A, B, A make three
    // batches.
    if (batches_.empty() || batches_.back().texture != texture ||
        !SameClip(batches_.back(), clip)) {
        OverlayBatch b;
        b.texture = texture;
        b.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        b.clipped = clip != nullptr;
        if (clip) b.clip = *clip;
        batches_.push_back(b);
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    batches_.back().vertexCount += static_cast<std::uint32_t>(count);
}

void OverlayList::AddRect(float x, float y, float w, float h, Color color, const Texture2D* texture,
                          Vector2 uvMin, Vector2 uvMax, const ClipRect* clip) {
    const Color32 c = Color32::From(color);
    // Two triangles sharing the diagonal from (x, y) to (x + w, y + h).
    const OverlayVertex v[6] = {
        {{x, y}, uvMin, c},         {{x + w, y}, {uvMax.x, uvMin.y}, c},
        {{x + w, y + h}, uvMax, c}, {{x, y}, uvMin, c},
        {{x + w, y + h}, uvMax, c}, {{x, y + h}, {uvMin.x, uvMax.y}, c},
    };
    AddTriangles(v, 6, texture, clip);
}

// Both lists are emptied together because batches hold positions in the vertex list.
void OverlayList::Clear() {
    vertices_.clear();
    batches_.clear();
}

}  // namespace engine
