#pragma once
// An axis-aligned rectangle: the position of its minimum corner and its size. Interface rects
// are in canvas units with Y up.
#include "engine/math/vector2.h"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr UiRect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // A point at normalized coordinates (0, 0) bottom-left to (1, 1) top-right.
    constexpr Vector2 PointAt(Vector2 n) const { return {x + width * n.x, y + height * n.y}; }
    // Edges are inside, so neighbouring widgets leave no gap between them.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

}  // namespace engine
