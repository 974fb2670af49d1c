/*
 * Builds track geometry from side-view outlines given as (z, y) points. TrackPiece rounds a
 * profile's corners, extrudes it to the track width and gives the same mesh to a renderer and a
 * collider on the ground layer. BuildTrackLoop calls it three times to make a vertical ring, then
 * places two trigger volumes that swap which of the lower quarters is solid, so a rider can get in
 * and out at the bottom.
 */
#include "game/level/track_pieces.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/loop_switch.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Replaces interior corners with nine points of a curve each, while the first and last points
// never move. Fewer than three points, or a radius of zero or less, returns the input unchanged.
std::vector<Vector2> RoundCorners(const std::vector<Vector2>& pts, float radius) {
    if (pts.size() < 3 || radius <= 0) return pts;
    std::vector<Vector2> out{pts.front()};
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        Vector2 a = pts[i - 1], b = pts[i], c = pts[i + 1];
        Vector2 d1 = (b - a).normalized(), d2 = (c - b).normalized();
        float cosTurn = Vector2::Dot(d1, d2);
        // A turn of less than about 0.8° counts as straight and keeps its single point.
        if (cosTurn > 0.9999f) {
            out.push_back(b);
            continue;
        }
        // Rounding can push the dot product just past 1 or -1, where acos gives NaN, hence the
        // clamp.
        float half = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosTurn))) * 0.5f;
        // An arc of this radius meets each leg at radius * tan(turn / 2) from the corner: a 90°
        // turn with radius 4 gives 4. The cap at 45% of the shorter leg stops the cuts at both
        // ends of one leg from overlapping; with a shorter leg of 6 the cut drops to 2.7.
        float cut = std::fmin(radius * std::tan(half),
                              0.45f * std::fmin((b - a).magnitude(), (c - b).magnitude()));
        Vector2 p0 = b - d1 * cut, p1 = b + d2 * cut;
        // A quadratic curve through the corner approximates the arc well enough for wheels.
        const int steps = 8;
        for (int k = 0; k <= steps; ++k) {
            float t = static_cast<float>(k) / steps;
            Vector2 q = p0 * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + p1 * (t * t);
            out.push_back(q);
        }
    }
    out.push_back(pts.back());
    return out;
}

GameObject* TrackPiece(const char* name, std::vector<Vector2> profile, Color color,
                       float cornerRadius, float thickness) {
    profile = RoundCorners(profile, cornerRadius);
    GameObject* o = GameObject::Create(name);
    o->SetLayer(engine::LayerMask::NameToLayer("ground"));
    auto mesh = engine::MeshBuilders::ExtrudeProfile(profile, kTrackWidth, thickness);
    o->AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>(color));
    auto* collider = o->AddComponent<engine::MeshCollider>();
    collider->SetMesh(mesh->vertices(), mesh->indices());
    return o;
}

namespace {

// The loop's arc from `fromDeg` to `toDeg`, 0° at the bottom, growing in the riding direction.
std::vector<Vector2> Arc(float bottomZ, float groundY, float radius, float fromDeg, float toDeg) {
    constexpr float kStepDeg = 7.5f;
    // A quarter turn gives 12 steps and so 13 points, both ends included, which makes neighbouring
    // arcs share their end point.
    const int steps = static_cast<int>(std::lround((toDeg - fromDeg) / kStepDeg));
    std::vector<Vector2> points;
    for (int k = 0; k <= steps; ++k) {
        const float phi =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / steps) * 3.14159265f / 180.0f;
        // Riding runs towards smaller z: 0° is (bottomZ, groundY), 90° is (bottomZ - radius,
        // groundY + radius) and 180° is the top at groundY + 2 * radius.
        points.push_back(
            {bottomZ - radius * std::sin(phi), groundY + radius - radius * std::cos(phi)});
    }
    return points;
}

void SwitchVolume(const char* name, Vector3 centre, Vector3 size, engine::MeshCollider* enable,
                  engine::MeshCollider* disable) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(centre);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* s = o->AddComponent<LoopSwitch>();
    s->enable = enable;
    s->disable = disable;
}

}  // namespace

TrackLoop BuildTrackLoop(float bottomZ, float groundY, float radius, Color color) {
    // A thin band: the camera looks through the ring at the rider inside.
    constexpr float kBand = 0.6f;
    TrackLoop loop;
    loop.entryQuarter =
        TrackPiece("loop entry", Arc(bottomZ, groundY, radius, 0, 90), color, 0, kBand)
            ->GetComponent<engine::MeshCollider>();
    TrackPiece("loop top", Arc(bottomZ, groundY, radius, 90, 270), color, 0, kBand);
    loop.exitQuarter =
        TrackPiece("loop exit", Arc(bottomZ, groundY, radius, 270, 360), color, 0, kBand)
            ->GetComponent<engine::MeshCollider>();
    // The exit quarter comes down on the side the rider arrives from, so its collider must start
    // disabled or it would block the way in. Only the collider is switched; the mesh stays
    // visible.
    loop.exitQuarter->SetEnabled(false);

    // Hangs just inside the top of the ring: with ground 0 and radius 6 the centre is at 10.8 and
    // the box spans 9.6 to 12.
    SwitchVolume("loop top switch", {0, groundY + 2 * radius - 1.2f, bottomZ}, {4, 2.4f, 2},
                 loop.exitQuarter, loop.entryQuarter);
    // Stands 3 units before the ring on the approach side, so the entry is made solid again ahead
    // of another pass.
    SwitchVolume("loop entry switch", {0, groundY + 1.5f, bottomZ + radius + 3}, {4, 3, 2},
                 loop.entryQuarter, loop.exitQuarter);
    return loop;
}

}  // namespace game
