#pragma once
// Procedural low-poly meshes. Every face has its own vertices carrying the face normal, so the
// shapes render flat-shaded. All shapes are centred on the origin unless a builder says
// otherwise; sizes are in world units.
#include <memory>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

namespace engine::MeshBuilders {

// A box with one texture square per face.
std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
// Upright (along Y) cylinder with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
// Latitude-longitude sphere.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Upright capsule: `height` is the whole length including both rounded ends.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                              int capRings = 3);
// A ring around the Y axis: `radius` from the centre to the middle of the tube.
std::shared_ptr<Mesh> Torus(float radius = 1.0f, float tubeRadius = 0.25f, int segments = 16,
                            int sides = 8);
// A ramp in the Y-Z plane: the floor spans the whole box, the sloped top climbs from the bottom
// at +Z to the full height at -Z, so a rider travelling towards -Z rides up it.
std::shared_ptr<Mesh> Wedge(Vector3 size = Vector3::one());
// A square in the X-Y plane facing -Z (towards a camera looking along +Z).
std::shared_ptr<Mesh> Quad(Vector2 size = Vector2::one());
// A square in the X-Z plane facing up.
std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10, 10));
// A track piece: `profile` is a polyline in the Y-Z plane, each point written as (z, y), which
// is swept across X from -width/2 to +width/2. The riding surface faces up when the points run
// towards -Z (the direction bikes travel) and the solid reaches `thickness` below it. Texture
// coordinates on the surface: u across the width (0..1), v the distance along the profile in
// world units. Throws std::invalid_argument for fewer than two points or a non-positive
// width.
std::shared_ptr<Mesh> ExtrudeProfile(const std::vector<Vector2>& profile, float width,
                                     float thickness = 1.0f);

}  // namespace engine::MeshBuilders
