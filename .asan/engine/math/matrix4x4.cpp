/*
 * Builds transform and projection matrices, combines them and applies them to points and
 * directions. Vectors are treated as columns on the right, so in a * b the matrix b acts first.
 * The point functions share MultiplyHomogeneous and differ in what they do with w. Apart from that
 * w output, each function returns a new value and leaves its operands alone.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// Scales first, then rotates, then translates. Each rotated axis is multiplied by its own scale
// and stored as four consecutive elements, with the translation in m[12] to m[14]. A scale of (2,
// 1, 1) without rotation makes the first four elements 2, 0, 0, 0.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Vector3 r = q * Vector3::right() * s.x;
    Vector3 u = q * Vector3::up() * s.y;
    Vector3 f = q * Vector3::forward() * s.z;
    Matrix4x4 out;
    out.m[0] = r.x, out.m[1] = r.y, out.m[2] = r.z, out.m[3] = 0;
    out.m[4] = u.x, out.m[5] = u.y, out.m[6] = u.z, out.m[7] = 0;
    out.m[8] = f.x, out.m[9] = f.y, out.m[10] = f.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    return TRS(t, Quaternion::identity(), Vector3::one());
}
Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    return TRS(Vector3::zero(), Quaternion::identity(), s);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    // fov is the full vertical angle in degrees; 90 gives c = 1. It must be above 0 and below 180,
    // aspect must not be zero, and n and f must differ.
    float c = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 out;
    // Clearing everything leaves at(3, 3) at 0, so w becomes exactly -z.
    for (float& v : out.m)
        v = 0;
    out.at(0, 0) = c / aspect;
    out.at(1, 1) = c;
    // Depth -n maps to -1 and -f to 1 after the divide by w. With n = 1 and f = 3 the two entries
    // are -2 and -3: z = -3 gives 3 with w = 3, hence 1.
    out.at(2, 2) = -(f + n) / (f - n);
    out.at(2, 3) = -2.0f * f * n / (f - n);
    out.at(3, 2) = -1.0f;
    return out;
}

// Maps the box to -1..1 on each axis, looking down negative z. With l = 0 and r = 10 the x scale
// is 0.2 and the offset -1, so 0 goes to -1 and 10 to 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    // Just six entries are written, so the others must already be those of an identity matrix when
    // out is constructed.
    out.at(0, 0) = 2.0f / (r - l);
    out.at(1, 1) = 2.0f / (t - b);
    out.at(2, 2) = -2.0f / (f - n);
    out.at(0, 3) = -(r + l) / (r - l);
    out.at(1, 3) = -(t + b) / (t - b);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The result is built separately because each source entry is read for several output entries.
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

// Treats p as having a fourth component of 1, so translation applies. The caller gets w undivided
// and decides whether to divide.
Vector3 Matrix4x4::MultiplyHomogeneous(Vector3 p, float& w) const {
    Vector3 out{at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float w;
    Vector3 v = MultiplyHomogeneous(p, w);
    // A projection needs this divide. When w is 0 there is no finite point, so the undivided
    // vector is returned.
    return w != 0.0f ? v / w : v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    float w;
    // Drops w, which saves the divide. This matches MultiplyPoint when the bottom row is 0, 0, 0,
    // 1, as in TRS results, but not for Perspective.
    return MultiplyHomogeneous(p, w);
}

// Leaves out the translation column, as suits directions. Scale still applies, so a unit vector
// may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Equals the inverse for a pure rotation, but not once scale or translation is involved.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.at(r, c) = at(c, r);
    return out;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; returns all zeros for a singular matrix.
    const float* a = m;
    float inv[16];
    // Entry inv[4 * i + j] is the signed determinant of the 3x3 block left after removing elements
    // 4 * j to 4 * j + 3 and every element whose index modulo 4 is i. The sign is negative when i
    // + j is odd. The same formulas serve row or column storage, since transposing the input
    // transposes the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the four cofactors that belong to a[0] to a[3]. A uniform scale of 2 gives a
    // determinant of 8 and inv[0] = 4, so the final entry is 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // Tests for exact zero, as when TRS gets a zero scale on one axis. A nearly singular matrix
    // still goes through the division and can give very large entries.
    if (det == 0.0f) {
        for (float& v : out.m)
            v = 0;
        return out;
    }
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

}  // namespace engine
