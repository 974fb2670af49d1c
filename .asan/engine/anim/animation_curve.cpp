#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/quaternion.h"

namespace engine {

int CurveStride(CurveProperty property) {
    switch (property) {
        case CurveProperty::LocalPosition:
        case CurveProperty::LocalEulerAngles:
        case CurveProperty::LocalScale:
            return 3;
        case CurveProperty::LocalRotation:
            return 4;
        case CurveProperty::Active:
        case CurveProperty::Float:
        case CurveProperty::ComponentFloat:
            return 1;
    }
    return 1;
}

namespace {

// Hermite segment between p1 and p2 with Catmull-Rom tangents from the neighbouring keys. A key
// that is a peak, a trough or part of a hold gets a flat tangent, so poses held over several
// keys stay still and the curve does not overshoot them.
float CatmullRom(float t0, float p0, float t1, float p1, float t2, float p2, float t3, float p3,
                 float u) {
    const float span = t2 - t1;
    const bool flat1 = (p1 - p0) * (p2 - p1) <= 0;
    const bool flat2 = (p2 - p1) * (p3 - p2) <= 0;
    const float m1 = !flat1 && (t2 - t0) > 0 ? (p2 - p0) / (t2 - t0) * span : 0.0f;
    const float m2 = !flat2 && (t3 - t1) > 0 ? (p3 - p1) / (t3 - t1) * span : 0.0f;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 + (-2 * u3 + 3 * u2) * p2 +
           (u3 - u2) * m2;
}

}  // namespace

void AnimationCurve::Sample(float t, float* out) const {
    const int n = static_cast<int>(times.size());
    const int s = stride();
    if (n == 0) {
        for (int c = 0; c < s; ++c)
            out[c] = property == CurveProperty::LocalRotation && c == 3 ? 1 : 0;
        return;
    }
    auto key = [&](int i) { return values.data() + static_cast<std::size_t>(i) * s; };
    if (n == 1 || t <= times.front()) {
        std::copy_n(key(0), s, out);
        return;
    }
    if (t >= times.back()) {
        std::copy_n(key(n - 1), s, out);
        return;
    }
    // First key strictly after t; the segment is [i1, i2].
    const int i2 =
        static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const int i1 = i2 - 1;
    if (interpolation == Interpolation::Constant) {
        std::copy_n(key(i1), s, out);
        return;
    }
    const float span = times[i2] - times[i1];
    const float u = span > 0 ? (t - times[i1]) / span : 1.0f;
    if (property == CurveProperty::LocalRotation) {
        const float* a = key(i1);
        const float* b = key(i2);
        const float w = interpolation == Interpolation::Smooth ? u * u * (3 - 2 * u) : u;
        Quaternion q = Quaternion::Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, w);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    if (interpolation == Interpolation::Linear) {
        const float* a = key(i1);
        const float* b = key(i2);
        for (int c = 0; c < s; ++c)
            out[c] = a[c] + (b[c] - a[c]) * u;
        return;
    }
    const int i0 = std::max(i1 - 1, 0);
    const int i3 = std::min(i2 + 1, n - 1);
    for (int c = 0; c < s; ++c)
        out[c] = CatmullRom(times[i0], key(i0)[c], times[i1], key(i1)[c], times[i2], key(i2)[c],
                            times[i3], key(i3)[c], u);
}

void AnimationCurve::SampleEulerRotation(float t, float* out) const {
    float e[3];
    Sample(t, e);
    // Bitwise, so the remembered rotation is exactly the one Euler would build now.
    if (!eulerMemo_.valid || std::memcmp(e, eulerMemo_.euler, sizeof e) != 0) {
        const Quaternion q = Quaternion::Euler(e[0], e[1], e[2]);
        std::memcpy(eulerMemo_.euler, e, sizeof e);
        eulerMemo_.rotation[0] = q.x, eulerMemo_.rotation[1] = q.y;
        eulerMemo_.rotation[2] = q.z, eulerMemo_.rotation[3] = q.w;
        eulerMemo_.valid = true;
    }
    std::copy_n(eulerMemo_.rotation, 4, out);
}

}  // namespace engine
