/*
 * A first pass finds the lowest and highest vertex, and a second colours each vertex by where it
 * lies between them. The old vertex colour is replaced, alpha included.
 */
#include "game/props/my_gradient.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {
// Each 8-bit channel from a towards b, cut to a whole value.
engine::Color32 Lerp32(engine::Color32 a, engine::Color32 b, float t) {
    // The difference is taken in float because y may be below x. From 0 to 255 at t = 0.5 gives
    // 127.5, stored as 127.
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) +
                                         (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
}  // namespace

void myGradient::ModifyVertices(std::span<engine::OverlayVertex> vertices) {
    if (vertices.empty()) return;
    float lowest = vertices[0].position.y, highest = lowest;
    for (const engine::OverlayVertex& v : vertices) {
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
    }
    const float span = highest - lowest;
    const engine::Color32 bottom = engine::Color32::From(bottomColor);
    const engine::Color32 top = engine::Color32::From(topColor);
    for (engine::OverlayVertex& v : vertices) {
        // With heights from 10 to 30, a vertex at 15 gets t = 0.25. The test keeps a flat graphic
        // from dividing by zero.
        const float t = span > 0 ? (v.position.y - lowest) / span : 0.5f;
        v.color = Lerp32(bottom, top, t);
    }
}

}  // namespace game
