/*
 * Builds each shape as a list of quads and triangles and turns it into a Mesh. The shape functions
 * work out corner positions plus a rough outward direction, and FlatBuilder uses that direction to
 * choose winding and normal, so callers need not order corners for facing. Cylinder, Sphere and
 * Capsule only describe an outline that Lathe sweeps around the Y axis; the others feed
 * FlatBuilder directly. Finish moves the collected vertex data into the mesh, so each builder
 * serves one shape.
 */
#include "engine/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace engine::MeshBuilders {
namespace {

// Collects faces with their own vertices; each face is wound so that it faces `outward`.
class FlatBuilder {
  public:
    // `outward` only needs to lie on the correct side of the face, because just the sign of its
    // dot product with the normal is used. Swapping b and c reverses the winding, and their
    // texture coordinates must swap with them.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc,
                  Vector3 outward) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-12f) return;  // degenerate (a pole of a lathe)
        if (Vector3::Dot(n, outward) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        Add(a, b, c, ua, ub, uc, n.normalized());
    }

    // A planar (or nearly planar) four-sided face a-b-c-d in order around its edge.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
              Vector2 ud, Vector3 outward) {
        // The cross product of the diagonals equals the sum of the two halves' cross products.
        // When two neighbouring corners coincide, as at a lathe pole, one half adds nothing and
        // the other still gives the normal.
        Vector3 n = Vector3::Cross(c - a, d - b);
        // If the diagonals are parallel, the normal comes from one half alone; the face is dropped
        // only when both halves have no area as well.
        if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
        if (n.sqrMagnitude() < 1e-12f) return;
        if (Vector3::Dot(n, outward) < 0) n = -n;
        n = n.normalized();
        // Both halves share the face normal; each is wound to face it.
        AddOriented(a, b, c, ua, ub, uc, n);
        AddOriented(a, c, d, ua, uc, ud, n);
    }

    // Vertices go in first because normals and texture coordinates must match their count and
    // SetTriangles rejects indices beyond it.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(v_));
        mesh->SetNormals(std::move(n_));
        mesh->SetUV(std::move(uv_));
        mesh->SetTriangles(idx_);
        return mesh;
    }

  private:
    // Takes the normal already chosen for the whole quad and only fixes the winding. A half
    // without area is skipped, so a quad at a pole yields a single triangle.
    void AddOriented(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc,
                     Vector3 n) {
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.sqrMagnitude() < 1e-12f) return;
        if (Vector3::Dot(face, n) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
        }
        Add(a, b, c, ua, ub, uc, n);
    }
    // Appends three new vertices per triangle, so the indices simply count up: the second triangle
    // gets 3, 4, 5.
    void Add(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc, Vector3 n) {
        const auto base = static_cast<std::uint32_t>(v_.size());
        v_.insert(v_.end(), {a, b, c});
        n_.insert(n_.end(), {n, n, n});
        uv_.insert(uv_.end(), {ua, ub, uc});
        idx_.insert(idx_.end(), {base, base + 1, base + 2});
    }

    std::vector<Vector3> v_, n_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> idx_;
};

// Sweeps a profile of (radius, height) points, listed from top to bottom, around the Y axis.
std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments, const char* name) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    FlatBuilder b;
    // Distance travelled along the profile up to each point, used to spread the v coordinate
    // evenly over the surface.
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + (profile[i] - profile[i - 1]).magnitude();
    // Falls back to 1 so that an empty or zero-length profile does not cause a division by zero
    // below.
    const float total = along.empty() || along.back() <= 0 ? 1.0f : along.back();
    auto at = [&](std::size_t i, int s) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(profile[i].x * std::cos(phi), profile[i].y, profile[i].x * std::sin(phi));
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vector2 t = profile[i + 1] - profile[i];
        // On a cylinder's side t is (0, -height), which gives (height, 0), pointing away from the
        // axis. On its top cap t is (radius, 0), which gives (0, radius), pointing up. A profile
        // listed from bottom to top would turn the shape inside out.
        const Vector2 n2(-t.y, t.x);  // outward for a top-to-bottom profile
        for (int s = 0; s < segments; ++s) {
            // The outward direction is taken at the angle halfway across the segment, where the
            // flat face points.
            const float mid =
                2.0f * Mathf::PI * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            const Vector3 outward(n2.x * std::cos(mid), n2.y, n2.x * std::sin(mid));
            // The last segment ends at u = 1 instead of wrapping to 0, which works because its
            // vertices are not shared with the first segment.
            const float u0 = static_cast<float>(s) / static_cast<float>(segments);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            const float v0 = 1.0f - along[i] / total, v1 = 1.0f - along[i + 1] / total;
            b.Quad(at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s), {u0, v0}, {u1, v0},
                   {u1, v1}, {u0, v1}, outward);
        }
    }
    return b.Finish(name);
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    FlatBuilder b;
    const Vector2 u00(0, 0), u10(1, 0), u11(1, 1), u01(0, 1);
    // For each axis and side: the face's four corners, counter-clockwise in its own plane.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n;
            n[axis] = side;
            // The two axes spanning the face follow in cyclic order: axis 1 (Y) gives ua = 2 (Z)
            // and va = 0 (X). Opposite sides use the same corner order, and Quad rewinds whichever
            // one faces the wrong way.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            Vector3 corner[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = side * h[axis];
                corner[k][ua] = su[k] * h[ua];
                corner[k][va] = sv[k] * h[va];
            }
            b.Quad(corner[0], corner[1], corner[2], corner[3], u00, u10, u11, u01, n);
        }
    }
    return b.Finish("Box");
}

// Starting and ending the outline at radius 0 is what closes the caps. With radius 0.5 and height
// 1 the outline is 2 long, so the side covers v from 0.75 down to 0.25 and the caps take the rest.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    return Lathe({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments, "Cylinder");
}

// Walks the angle from the top pole to the bottom one, giving rings + 1 outline points. At least
// two rings are needed, since one would leave only the poles.
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    rings = std::max(2, rings);
    std::vector<Vector2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(theta), radius * std::cos(theta));
    }
    // The sine of a float pi is not exactly zero, so the ends are pinned to the axis and every
    // segment meets in the same pole point.
    profile.front().x = 0;
    profile.back().x = 0;
    return Lathe(profile, segments, "Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(1, capRings);
    // Half the length of the straight middle: radius 0.5 and height 2 give 0.5. A height below
    // twice the radius gives 0, and the result is then a sphere taller than the requested height.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vector2> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        profile.emplace_back(radius * std::sin(theta), half + radius * std::cos(theta));
    }
    // Both caps include their own equator point, one at +half and one at -half, and the step
    // between those two forms the straight side.
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        profile.emplace_back(radius * std::cos(theta), -half - radius * std::sin(theta));
    }
    profile.front().x = 0;
    profile.back().x = 0;
    return Lathe(profile, segments, "Capsule");
}

// Walks `segments` steps around the Y axis and `sides` steps around the tube. With at least three
// segments, neighbouring ring directions are never opposite, so their sum below can be normalised.
std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    FlatBuilder b;
    // Returns a unit direction from the axis, not a position; callers scale it by the radius.
    auto ringCentre = [&](int i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(std::cos(a), 0, std::sin(a));
    };
    auto at = [&](int i, int j) {
        const Vector3 dir = ringCentre(i);
        const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(sides);
        return dir * (radius + tubeRadius * std::cos(a)) + Vector3(0, tubeRadius * std::sin(a), 0);
    };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const Vector3 a = at(i, j), bb = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Outward from the middle of the tube under this face.
            const Vector3 mid = (ringCentre(i) + ringCentre(i + 1)).normalized() * radius;
            // Measured from the tube's middle rather than the torus centre, because faces on the
            // inner side of the ring must point towards the Y axis.
            const Vector3 outward = (a + bb + c + d) * 0.25f - mid;
            const float u0 = static_cast<float>(i) / static_cast<float>(segments);
            const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            const float v0 = static_cast<float>(j) / static_cast<float>(sides);
            const float v1 = static_cast<float>(j + 1) / static_cast<float>(sides);
            b.Quad(a, bb, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, outward);
        }
    }
    return b.Finish("Torus");
}

// Five faces are enough: the slope meets the floor along the low +Z edge, so there is no front
// face.
std::shared_ptr<Mesh> Wedge(Vector3 size) {
    const Vector3 h = size * 0.5f;
    FlatBuilder b;
    // Bottom corners (y = -h) and the high edge at -Z (y = +h).
    const Vector3 lnf(-h.x, -h.y, h.z), rnf(h.x, -h.y, h.z);    // low edge, +Z
    const Vector3 lbb(-h.x, -h.y, -h.z), rbb(h.x, -h.y, -h.z);  // bottom of the back
    const Vector3 ltb(-h.x, h.y, -h.z), rtb(h.x, h.y, -h.z);    // top of the back
    const Vector2 u00(0, 0), u10(1, 0), u11(1, 1), u01(0, 1);
    b.Quad(lnf, rnf, rbb, lbb, u00, u10, u11, u01, Vector3::down());
    b.Quad(lbb, rbb, rtb, ltb, u00, u10, u11, u01, Vector3::back());
    // Perpendicular to the slope, which runs along (0, size.y, -size.z). For size (1, 1, 2) that
    // is (0, 1, -2) against (0, 2, 1), whose dot product is 0.
    b.Quad(lnf, rnf, rtb, ltb, u00, u10, u11, u01, Vector3(0, size.z, size.y));
    b.Triangle(lnf, lbb, ltb, u00, u10, u11, Vector3::left());
    b.Triangle(rnf, rbb, rtb, u00, u10, u11, Vector3::right());
    return b.Finish("Wedge");
}

// Two triangles with one facing; there is no geometry for the +Z side.
std::shared_ptr<Mesh> Quad(Vector2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    FlatBuilder b;
    b.Quad({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           Vector3::back());
    return b.Finish("Quad");
}

// `size.y` is the extent along Z, and v grows towards +Z.
std::shared_ptr<Mesh> Plane(Vector2 size) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    FlatBuilder b;
    b.Quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           Vector3::up());
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> ExtrudeProfile(const std::vector<Vector2>& profile, float width,
                                     float thickness) {
    if (profile.size() < 2)
        throw std::invalid_argument("ExtrudeProfile: a profile needs at least two points");
    // Written as a negated comparison so that NaN is rejected too.
    if (!(width > 0)) throw std::invalid_argument("ExtrudeProfile: width must be positive");
    const std::size_t count = profile.size();
    // Surface normal of each segment in the Y-Z plane: up for a segment running towards -Z.
    std::vector<Vector3> top(count), segNormal(count - 1), pointNormal(count);
    for (std::size_t i = 0; i < count; ++i)
        top[i] = Vector3(0, profile[i].y, profile[i].x);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vector3 t = top[i + 1] - top[i];
        segNormal[i] = Vector3(0, -t.z, t.y).normalized();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Inner points take the average of both neighbouring segment normals, so adjacent pieces
        // share the same underside corners and leave no gap at a bend.
        Vector3 n = i == 0 ? segNormal[0]
                           : (i == count - 1 ? segNormal[count - 2]
                                             : (segNormal[i - 1] + segNormal[i]).normalized());
        // Opposite neighbours cancel out, for example where the profile doubles back, and up is
        // used instead.
        pointNormal[i] = n.sqrMagnitude() > 0 ? n : Vector3::up();
    }
    const float hx = width * 0.5f;
    FlatBuilder b;
    float dist = 0;
    auto at = [&](std::size_t i, float x, bool bottom) {
        Vector3 p = top[i] + (bottom ? pointNormal[i] * -thickness : Vector3::zero());
        p.x = x;
        return p;
    };
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float len = (top[i + 1] - top[i]).magnitude();
        // Repeated points add no face and no distance. For points (0, 0), (-3, 0), (-6, 4) the v
        // values are 0, 3 and 8.
        if (len < 1e-6f) continue;
        const float v0 = dist, v1 = dist + len;
        dist = v1;
        const Vector3 n = segNormal[i];
        b.Quad(at(i, -hx, false), at(i, hx, false), at(i + 1, hx, false), at(i + 1, -hx, false),
               {0, v0}, {1, v0}, {1, v1}, {0, v1}, n);
        // Without thickness only the riding surface is built, with no underside, sides or ends.
        if (thickness <= 0) continue;
        b.Quad(at(i, -hx, true), at(i, hx, true), at(i + 1, hx, true), at(i + 1, -hx, true),
               {0, v0}, {1, v0}, {1, v1}, {0, v1}, -n);
        // On the sides u follows the distance along the track and v falls from 1 at the surface to
        // 0 at the underside.
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * hx;
            b.Quad(at(i, x, false), at(i + 1, x, false), at(i + 1, x, true), at(i, x, true),
                   {v0, 1}, {v1, 1}, {v1, 0}, {v0, 0}, Vector3(side, 0, 0));
        }
    }
    if (thickness > 0) {
        for (std::size_t end : {std::size_t{0}, count - 1}) {
            // Points out of the solid at either end, away from the neighbouring profile point.
            const Vector3 t = end == 0 ? top[0] - top[1] : top[count - 1] - top[count - 2];
            b.Quad(at(end, -hx, false), at(end, hx, false), at(end, hx, true), at(end, -hx, true),
                   {0, 1}, {1, 1}, {1, 0}, {0, 0}, t);
        }
    }
    return b.Finish("Track");
}

}  // namespace engine::MeshBuilders
