/*
 * Turns the sprite's rectangle into one world-space quad: it transforms the four corners, drops
 * the sprite if its bounding sphere is out of view, and otherwise writes the vertices straight
 * into the collector's buffer.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/default_materials.h"
#include "engine/render/render_collector.h"

namespace engine {

void SpriteRenderer::Collect(RenderCollector& out) {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Puts the pivot point at the local origin: size 2 with pivot 0.5 spans -1 to 1, with pivot 0
    // it spans 0 to 2.
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const Vector3 corners[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                                m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const float radius = (corners[2] - corners[0]).magnitude() * 0.5f;
    if (!out.Visible(centre, radius)) return;
    const Material* mat = material ? material.get() : DefaultMaterials::Sprite().get();
    const Texture2D* tex = sprite ? sprite.get() : Texture2D::White().get();
    DynamicVertex* v = out.AddQuads(1, mat, tex, color, centre, sortingOrder);
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    // White, because the sprite's colour already travels as the tint given to AddQuads.
    const Color32 white{255, 255, 255, 255};
    v[0] = {corners[0], {u0, v0}, white};
    v[1] = {corners[1], {u1, v0}, white};
    v[2] = {corners[2], {u1, v1}, white};
    v[3] = {corners[3], {u0, v1}, white};
}

}  // namespace engine
