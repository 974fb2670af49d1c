#pragma once
// An axis-aligned box as centre and half-extents, in the space of whatever it bounds.
#include "engine/math/vector3.h"

namespace engine {

struct RenderBounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static RenderBounds FromMinMax(Vector3 lo, Vector3 hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace engine
