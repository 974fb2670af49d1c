/*
 * Builds the solid pieces a track is made of, each from a 2D side profile whose x is world z and
 * whose y is height. TrackPiece extrudes an open line into a band, while GroundBlock closes an
 * outline into a solid with caps and side faces; both round the corners first and give the
 * collider the same triangles as the visible mesh. BuildTrackLoop joins three bands into a ring
 * and places two trigger volumes that choose which lower quarter is solid. The order matters in
 * GroundBlock: rounding and removal of doubled points come before triangulation.
 */
#include "game/level/track_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/loop_switch.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Appends the rounded replacement of corner b (between a and c) to `out`.
void RoundCorner(Vector2 a, Vector2 b, Vector2 c, float radius, std::vector<Vector2>& out) {
    Vector2 d1 = (b - a).normalized(), d2 = (c - b).normalized();
    float cosTurn = Vector2::Dot(d1, d2);
    // A nearly straight corner has nothing to round, so it stays a single point.
    if (cosTurn > 0.9999f) {
        out.push_back(b);
        return;
    }
    // Rounding errors can push the dot product slightly past 1 or -1, where acos would return NaN.
    float half = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosTurn))) * 0.5f;
    // The cut is the distance from the corner to where an arc of this radius would touch each leg:
    // a right-angle turn with radius 2 gives 2 * tan 45° = 2. The cap of 45% of the shorter leg
    // keeps the cuts of two corners on one segment from meeting.
    float cut = std::fmin(radius * std::tan(half),
                          0.45f * std::fmin((b - a).magnitude(), (c - b).magnitude()));
    Vector2 p0 = b - d1 * cut, p1 = b + d2 * cut;
    // A quadratic curve through the corner approximates the arc well enough for wheels.
    const int steps = 8;
    // Nine points result, with the first at p0 and the last at p1. The corner b only pulls the
    // curve towards itself and is not on it.
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps;
        Vector2 q = p0 * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + p1 * (t * t);
        out.push_back(q);
    }
}

}  // namespace

// For an open line: the two end points stay exactly where they are, so neighbouring pieces still
// meet, and only inner corners are rounded.
std::vector<Vector2> RoundCorners(const std::vector<Vector2>& pts, float radius) {
    if (pts.size() < 3 || radius <= 0) return pts;
    std::vector<Vector2> out{pts.front()};
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
        RoundCorner(pts[i - 1], pts[i], pts[i + 1], radius, out);
    out.push_back(pts.back());
    return out;
}

std::vector<Vector2> RoundOutline(const std::vector<Vector2>& pts, float radius) {
    if (pts.size() < 3 || radius <= 0) return pts;
    std::vector<Vector2> out;
    const std::size_t n = pts.size();
    // The outline is closed, so the first and last points are corners too. Adding n before
    // subtracting 1 keeps the unsigned index from wrapping: for i = 0 of 4 the previous point is
    // 3.
    for (std::size_t i = 0; i < n; ++i)
        RoundCorner(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], radius, out);
    // Rounding may leave a point on top of its neighbour; the triangulation wants none.
    std::vector<Vector2> clean;
    for (Vector2 p : out)
        if (clean.empty() || (p - clean.back()).sqrMagnitude() > 1e-8f) clean.push_back(p);
    // The loop above compares neighbours in list order only; the last point can still coincide
    // with the first across the seam. Three points are kept as the least that form an outline.
    while (clean.size() > 3 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-8f)
        clean.pop_back();
    return clean;
}

GameObject* TrackPiece(const char* name, std::vector<Vector2> profile, Color color,
                       float cornerRadius, float thickness, engine::Transform* parent) {
    profile = RoundCorners(profile, cornerRadius);
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(engine::LayerMask::NameToLayer("ground"));
    auto mesh = engine::MeshBuilders::ExtrudeProfile(profile, kTrackWidth, thickness);
    o->AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(color));
    auto* collider = o->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh->vertices(), mesh->indices());
    return o;
}

namespace {

// Positive for a counter-clockwise outline, negative for a clockwise one: the unit square taken
// counter-clockwise gives 1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return a * 0.5f;
}

// Ear clipping of a simple counter-clockwise outline: triangles as index triples.
std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& p) {
    // left holds the indices of the corners not yet cut off. Each ear removes one of them, so n
    // corners give n - 2 triangles when none has to be dropped as flat.
    std::vector<std::uint32_t> out, left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        left[i] = static_cast<std::uint32_t>(i);
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0, n = left.size(); i < n; ++i) {
            const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Vector2 a = p[ia], b = p[ib], c = p[ic];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat
            bool inside = false;
            for (std::uint32_t k : left) {
                if (k == ia || k == ib || k == ic) continue;
                // The comparison includes zero, so another corner lying on the edge of the
                // candidate triangle also rules the ear out.
                if (cross(a, b, p[k]) >= 0 && cross(b, c, p[k]) >= 0 && cross(c, a, p[k]) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {  // only flat corners left: drop one
            left.erase(left.begin());
        }
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

std::shared_ptr<engine::Mesh> BlockMesh(std::vector<Vector2> outline, float width) {
    // Triangulate and the side normals below both rely on a counter-clockwise outline, so a
    // clockwise one is turned round first.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    const float hx = width * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;
    // Adds a triangle wound so that its front faces `normal`.
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 normal, Vector2 ta, Vector2 tb,
                        Vector2 tc) {
        // The corners and their texture coordinates are swapped together, otherwise the texture
        // would be mirrored on flipped triangles.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0) {
            std::swap(b, c);
            std::swap(tb, tc);
        }
        const auto base = static_cast<std::uint32_t>(v.size());
        // Each triangle gets three vertices of its own, because neighbouring faces need different
        // normals at a shared corner to keep their edges hard.
        v.insert(v.end(), {a, b, c});
        n.insert(n.end(), {normal, normal, normal});
        uv.insert(uv.end(), {ta, tb, tc});
        tris.insert(tris.end(), {base, base + 1, base + 2});
    };
    auto at = [&](Vector2 p, float x) { return Vector3(x, p.y, p.x); };
    const std::vector<std::uint32_t> caps = Triangulate(outline);
    // Both caps use the same index triples; the helper reverses the winding on the side where it
    // would face inwards.
    for (float side : {-1.0f, 1.0f})
        for (std::size_t i = 0; i + 2 < caps.size(); i += 3) {
            const Vector2 a = outline[caps[i]], b = outline[caps[i + 1]], c = outline[caps[i + 2]];
            triangle(at(a, side * hx), at(b, side * hx), at(c, side * hx), Vector3(side, 0, 0),
                     {a.x, a.y}, {b.x, b.y}, {c.x, c.y});
        }
    // Side faces: with the outline counter-clockwise in (z, y), (dy, -dz) points outwards.
    float along = 0;
    // The texture's v runs on along the perimeter, so it continues from edge to edge: edges of
    // length 3 and 4 cover 0 to 3 and then 3 to 7.
    for (std::size_t i = 0, count = outline.size(); i < count; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % count];
        const Vector2 d = b - a;
        const float len = d.magnitude();
        // An edge this short has no usable direction for a normal.
        if (len < 1e-6f) continue;
        // A bottom edge running towards +z has d = (1, 0), which gives (0, -1, 0), pointing down
        // and out of the block.
        const Vector3 normal = Vector3(0, -d.x, d.y).normalized();
        const float v0 = along, v1 = along + len;
        along = v1;
        triangle(at(a, -hx), at(b, -hx), at(b, hx), normal, {0, v0}, {0, v1}, {1, v1});
        triangle(at(a, -hx), at(b, hx), at(a, hx), normal, {0, v0}, {1, v1}, {1, v0});
    }
    auto mesh = std::make_shared<engine::Mesh>("Ground block");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

GameObject* GroundBlock(const char* name, std::vector<Vector2> outline, Color color,
                        float cornerRadius, engine::Transform* parent) {
    outline = RoundOutline(outline, cornerRadius);
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(engine::LayerMask::NameToLayer("ground"));
    auto mesh = BlockMesh(std::move(outline), kTrackWidth);
    o->AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(color));
    auto* collider = o->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh->vertices(), mesh->indices());
    return o;
}

namespace {

// The loop's arc from `fromDeg` to `toDeg`, 0° at the bottom, growing in the riding direction.
std::vector<Vector2> Arc(float bottomZ, float groundY, float radius, float fromDeg, float toDeg) {
    constexpr float kStepDeg = 7.5f;
    // A quarter turn makes 12 steps and so 13 points. Both ends are included, which lets adjacent
    // arcs meet at the same place.
    const int steps = static_cast<int>(std::lround((toDeg - fromDeg) / kStepDeg));
    std::vector<Vector2> points;
    for (int k = 0; k <= steps; ++k) {
        const float phi =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / steps) * 3.14159265f / 180.0f;
        // With bottomZ and groundY at 0 and a radius of 5, 90° lies at z -5 and height 5, and 180°
        // at z 0 and height 10. The ride through the bottom therefore heads towards -z.
        points.push_back(
            {bottomZ - radius * std::sin(phi), groundY + radius - radius * std::cos(phi)});
    }
    return points;
}

void SwitchVolume(const char* name, Vector3 centre, Vector3 size, engine::MeshCollider* enable,
                  engine::MeshCollider* disable, engine::Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // As a trigger the box reports the bike without stopping it.
    box->SetIsTrigger(true);
    auto* s = o->AddComponent<LoopSwitch>();
    s->enable = enable;
    s->disable = disable;
}

}  // namespace

TrackLoop BuildTrackLoop(float bottomZ, float groundY, float radius, Color color,
                         engine::Transform* parent) {
    // A thin band: the camera looks through the ring at the rider inside.
    constexpr float kBand = 0.6f;
    TrackLoop loop;
    // The corner radius is 0 because the arc is already finely divided. The entry quarter's
    // collider is kept for the switches; the top stays solid throughout and needs no handle.
    loop.entryQuarter =
        TrackPiece("loop entry", Arc(bottomZ, groundY, radius, 0, 90), color, 0, kBand, parent)
            ->GetComponent<engine::MeshCollider>();
    TrackPiece("loop top", Arc(bottomZ, groundY, radius, 90, 270), color, 0, kBand, parent);
    loop.exitQuarter =
        TrackPiece("loop exit", Arc(bottomZ, groundY, radius, 270, 360), color, 0, kBand, parent)
            ->GetComponent<engine::MeshCollider>();
    // The exit quarter rises on the +z side, where the rider comes in, so it must start without
    // collision or it would block the way to the entry.
    loop.exitQuarter->SetEnabled(false);

    // At the top the roles change: the exit quarter has to carry the rider down, and the entry
    // quarter would bar the way out towards -z. With a radius of 5 and ground at 0 the volume
    // spans heights 7.6 to 10, out of reach of a bike at the bottom.
    SwitchVolume("loop top switch", {0, groundY + 2 * radius - 1.2f, bottomZ}, {4, 2.4f, 2},
                 loop.exitQuarter, loop.entryQuarter, parent);
    // Lies ahead of the ring on the approach and restores the starting state for another pass.
    // With a radius of 5 and bottomZ at 0 it covers z 7 to 9, clear of the ring's edge at 5.
    SwitchVolume("loop entry switch", {0, groundY + 1.5f, bottomZ + radius + 3}, {4, 3, 2},
                 loop.entryQuarter, loop.exitQuarter, parent);
    return loop;
}

}  // namespace game
