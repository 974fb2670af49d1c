/*
 * Assembles the track's obstacles, hazards and scenery in code. The small helpers at the top make
 * nodes, painted shapes, boxes and bodies; the builders hang these from a root object in local
 * coordinates and hand the finished parts to gameplay components, which drive them later. The ride
 * runs towards −Z, so a trigger volume placed at a larger z than its prop is met before it. Much
 * is built dormant, with kinematic bodies, disabled colliders or inactive objects, and the
 * components that receive those parts are attached here with the distances and timings they work
 * with.
 */
#include "game/props/prop_templates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/default_materials.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/audio/sound_source.h"
#include "game/level/track_pieces.h"
#include "game/props/arrow_move.h"
#include "game/props/asteroid_belt.h"
#include "game/props/asteroid_belt_orbit.h"
#include "game/props/breakable_region.h"
#include "game/props/breaking_snow_region.h"
#include "game/props/destroy_asteroids.h"
#include "game/props/destroyer.h"
#include "game/props/door_hori.h"
#include "game/props/door_vert.h"
#include "game/props/enabel_tnt.h"
#include "game/props/enable_animation.h"
#include "game/props/enable_breakable_colliders.h"
#include "game/props/enable_rigid_body_component.h"
#include "game/props/fire_ball_movement.h"
#include "game/props/hori_door_manager.h"
#include "game/props/ice_region_360_falling.h"
#include "game/props/lighting_management.h"
#include "game/props/movement_phatta.h"
#include "game/props/on_a_scene_object.h"
#include "game/props/play_sound_on_collision_bomb.h"
#include "game/props/truck_collision_blast.h"
#include "game/props/vert_door_manager.h"

namespace game::props {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

std::shared_ptr<engine::Material> Paint(Color c) {
    return std::make_shared<engine::Material>(c);
}

// The emission colour is set together with its keyword, as the shader variant that reads the
// colour is the one the keyword selects.
std::shared_ptr<engine::Material> Glow(Color c, Color glow) {
    auto m = Paint(c);
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", glow);
    return m;
}

int GroundLayer() {
    return engine::LayerMask::NameToLayer("ground");
}

// `local` is measured from the parent, so a builder can place all its parts around its root and
// the prop moves as one.
GameObject* Node(const char* name, Transform* parent, Vector3 local) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o;
}

GameObject* Shape(const char* name, Transform* parent, Vector3 local,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m) {
    GameObject* o = Node(name, parent, local);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(m));
    return o;
}

// May be called more than once on one object: several props below carry a solid box and a trigger
// box side by side. `centre` is in the object's own space, which lets a box lie far from the
// object that owns it.
engine::BoxCollider* AddBox(GameObject* o, Vector3 size, bool trigger, Vector3 centre = {}) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetIsTrigger(trigger);
    return box;
}

// A kinematic body ignores gravity and forces, so the part stays where it was built until
// something clears the flag. The mass matters only from then on.
engine::Rigidbody* AddKinematic(GameObject* o, float mass = 1) {
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetIsKinematic(true);
    return body;
}

// A volume across the whole track at world `z`, `depth` metres long, 4 m high from the piece's
// foot (a level's ground is seldom at height 0).
GameObject* TrackVolume(const char* name, Transform* parent, Vector3 root, float z,
                        float depth = 3) {
    // The world z is turned into an offset from the root: with the root at z = −50 and a volume
    // wanted at −38, the local z is 12. This holds only while the root is neither turned nor
    // scaled. The centre at height 2 makes the 4 m box start at the root's foot.
    GameObject* o = Node(name, parent, {0, 2, z - root.z});
    AddBox(o, {kTrackWidth + 1, 4, depth}, true);
    return o;
}

// One puff and no more: the steady rate is zero, looping is off and the single burst fires at time
// 0. The fixed seed makes a given effect look the same each time, and World space leaves the
// particles where they were thrown even if the object moves.
engine::ParticleSystem* Burst(GameObject* o, int count, float speed, float size, float life,
                              Color from, Color to, float gravity, std::uint32_t seed) {
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->loop = false;
    p->duration = life;
    p->emissionRate = 0;
    p->bursts = {{0, count}};
    p->shape = engine::ParticleShape::Sphere;
    p->startSpeed = speed;
    p->startSpeedVariation = 0.6f;
    p->startSize = size;
    p->startSizeVariation = 0.5f;
    p->startLifetime = life;
    p->startLifetimeVariation = 0.4f;
    p->startColor = from;
    p->colorOverLifetime = true;
    p->endColor = to;
    p->endSizeMultiplier = 1.8f;
    p->gravityModifier = gravity;
    p->drag = 1.5f;
    p->simulationSpace = engine::ParticleSimulationSpace::World;
    p->randomSeed = seed;
    return p;
}

// A texture of white chevrons pointing along +u on a dark band.
std::shared_ptr<engine::Texture2D> ArrowTexture() {
    // Built on the first call and shared afterwards, so a caller must not paint on it; the
    // scrolling is done through each sign's own material.
    static std::shared_ptr<engine::Texture2D> tex = [] {
        const int w = 64, h = 32;
        auto t = std::make_shared<engine::Texture2D>(w, h, Color::FromBytes(40, 40, 48));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The distance from the middle row shifts each row to the left. At y = 16 the lit
                // pixels are x = 0 to 9, at y = 8 they are x = 24 to 33, so the middle leads and
                // forms the tip. The pattern repeats every 32 pixels; the width of 64 holds two
                // repeats, which lets the texture tile without a seam.
                const int dy = std::abs(y - h / 2);
                const int shifted = (x + dy) % 32;
                if (shifted < 10 && y > 3 && y < h - 4)
                    t->SetPixel(x, y, Color::FromBytes(255, 210, 40));
            }
        return t;
    }();
    return tex;
}

// A lumpy grey disc with darker craters, transparent around it.
std::shared_ptr<engine::Texture2D> AsteroidTexture(int variant) {
    const int n = 32;
    auto t = std::make_shared<engine::Texture2D>(n, n, Color(0, 0, 0, 0));
    // Three brightness steps, 0.42, 0.50 and 0.58; variant 3 comes back to 0.42 and differs from
    // variant 0 by its outline.
    const float base = 0.42f + 0.08f * static_cast<float>(variant % 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to the range −1 to 1: x = 0 gives −15.5 / 16, about −0.97,
            // and x = 31 gives about 0.97.
            const float dx = (x - n / 2 + 0.5f) / (n / 2), dy = (y - n / 2 + 0.5f) / (n / 2);
            const float a = std::atan2(dy, dx);
            // The outline swings between 0.73 and 0.97 with 3 + variant bumps. The bump count has
            // to be a whole number, or the outline would jump where the angle wraps from π to −π.
            const float edge = 0.85f + 0.12f * std::sin(a * (3 + variant) + variant);
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > edge) continue;
            // The side towards −x and −y is brighter, as if lit from that corner.
            float shade = base + 0.25f * (-dx - dy) * 0.5f;
            const float cx = dx - 0.25f, cy = dy + 0.2f;
            // The crater is a circle of radius 0.2 (0.04 is its square) centred at (0.25, −0.2).
            if (cx * cx + cy * cy < 0.04f) shade *= 0.7f;
            t->SetPixel(x, y, Color(shade, shade * 0.95f, shade * 0.9f, 1));
        }
    return t;
}

// A wall of breakable pieces `size` across, standing on `at`, armed from `armAhead` metres out.
GameObject* BreakablePanel(const char* name, Vector3 at, int columns, int rows, Vector3 size,
                           float gap, float armAhead, Color colour, Color facadeColour) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(at);
    // The root stands at `at`, so this volume ends up `armAhead` metres up the track in the root's
    // own space.
    GameObject* arm = TrackVolume("arming volume", root->transform(), at, at.z + armAhead, 2);
    auto* enabler = arm->AddComponent<EnableBreakableColliders>();
    const float w = size.x / static_cast<float>(columns), h = size.y / static_cast<float>(rows);
    auto paint = Paint(colour);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            // Cells are centred across the panel and stacked up from its foot. A panel 4 m wide in
            // 4 columns has its centres at x = −1.5, −0.5, 0.5 and 1.5.
            const Vector3 local{-size.x / 2 + w * (c + 0.5f), h * (r + 0.5f), 0};
            // The gap is taken off each piece, not added between them, so the panel keeps its
            // overall size. A cell must be larger than `gap` in both directions, or the box gets a
            // zero or negative side.
            const Vector3 piece{w - gap, h - gap, size.z};
            GameObject* o = Shape("piece", root->transform(), local, mb::Box(piece), paint);
            AddKinematic(o, 2);
            auto* box = AddBox(o, piece, true);  // its own box: solid while it flies
            box->SetEnabled(false);
            // The bike touches one column; the whole panel gives way as it reaches it.
            auto* reach = AddBox(o, {kTrackWidth + 1, size.y + 1, size.z + 1.5f}, true,
                                 Vector3(0, size.y / 2, 0) - local);
            // Taking `local` away from the panel's middle cancels the piece's own offset, so these
            // boxes all cover the same space, whichever piece owns them. Like the piece's own box,
            // it stays off until the panel is armed.
            reach->SetEnabled(false);
            enabler->collider.push_back(reach);
            auto* region = o->AddComponent<BreakableRegion>();
            // Region and colliders start disabled and are listed in the enabler; a part added here
            // but left out of those lists would have nothing in this function to switch it on.
            region->SetEnabled(false);
            o->AddComponent<Destroyer>();  // debris is left where it falls
            enabler->breakableRegion.push_back(region);
            enabler->collider.push_back(box);
        }
    // The intact look until the bike comes near.
    GameObject* facade = Shape("facade", root->transform(), {0, size.y / 2, 0},
                               mb::Box(size + Vector3(0.03f, 0.03f, 0.03f)), Paint(facadeColour));
    // The facade is 0.03 m larger than the panel in each direction, so it covers the pieces and
    // the gaps between them and no two faces share a plane.
    enabler->offff = facade;
    return root;
}

}  // namespace

// The blast is built around the origin, and the caller places the root. Fireball, flash, smoke and
// sparks are separate bursts so each has its own pace: the flash is over in about a third of a
// second, while the smoke lasts for seconds.
GameObject* BuildExplosion() {
    GameObject* root = GameObject::Create("explosion");
    Burst(Node("fireball", root->transform(), {0, 1, 0}), 120, 7, 2.6f, 1.1f,
          Color(1, 0.8f, 0.3f, 1), Color(0.9f, 0.25f, 0.05f, 0), -0.2f, 11);
    Burst(Node("flash", root->transform(), {0, 1.5f, 0}), 10, 1.5f, 9, 0.35f, Color(1, 1, 0.85f, 1),
          Color(1, 0.6f, 0.2f, 0), 0, 12);
    auto* smoke = Burst(Node("smoke", root->transform(), {0, 1.5f, 0}), 40, 3, 2.5f, 2.5f,
                        Color(0.25f, 0.22f, 0.2f, 0.7f), Color(0.5f, 0.48f, 0.45f, 0), -0.15f, 13);
    // The smoke gets its own alpha-blended, unlit material, so its dark grey can cover what is
    // behind it and does not change with the scene's light.
    smoke->material = std::make_shared<engine::Material>(Color::white());
    smoke->material->blendMode = engine::BlendMode::Transparent;
    smoke->material->lit = false;
    smoke->material->mainTexture = engine::DefaultMaterials::SoftDot();
    auto* sparks = Burst(Node("sparks", root->transform(), {0, 1, 0}), 50, 16, 0.25f, 1.2f,
                         Color(1, 0.9f, 0.5f, 1), Color(1, 0.4f, 0.1f, 0), 1.0f, 14);
    // Replaces the stronger drag that Burst sets, so the sparks keep their speed for longer and,
    // with full gravity, fall in arcs.
    sparks->drag = 0.5f;
    // Chunks thrown out of the blast, gone after a few seconds.
    auto charred = Paint(Color::FromBytes(60, 45, 35));
    for (int i = 0; i < 6; ++i) {
        // 1.047 is about π / 3, so the six chunks leave at 60 degree steps around a full circle.
        const float a = static_cast<float>(i) * 1.047f;
        GameObject* chunk =
            Shape("debris", root->transform(), {std::cos(a) * 0.5f, 1, std::sin(a) * 0.5f},
                  mb::Box({0.35f, 0.25f, 0.3f}), charred);
        auto* body = chunk->AddComponent<engine::Rigidbody>();
        body->SetMass(3);
        // Each chunk flies outward at 5 m/s along its own angle. The upward speed runs 9, 11, 13
        // and repeats, so neighbouring chunks do not land together.
        body->SetVelocity({std::cos(a) * 5, 9 + static_cast<float>(i % 3) * 2, std::sin(a) * 5});
        body->SetAngularVelocity({3, static_cast<float>(i), 2});
        AddBox(chunk, {0.35f, 0.25f, 0.3f}, false);
        auto* d = chunk->AddComponent<Destroyer>();
        d->isDestructable = true;
        d->DestroyAfter = 4;
    }
    return root;
}

// Hands out a recipe, not an object: each call of the returned function builds a fresh explosion.
ObjectTemplate ExplosionTemplate() {
    return [] { return BuildExplosion(); };
}

// The wall is 3 m high whatever `rows` is; with 4 rows the cells are 0.75 m high and the pieces
// 0.71 m after the gap.
GameObject* BuildBreakableWall(Vector3 at, int columns, int rows, float armAhead) {
    return BreakablePanel("breakable wall", at, columns, rows, {kTrackWidth, 3, 0.5f}, 0.04f,
                          armAhead, Color::FromBytes(175, 120, 85), Color::FromBytes(190, 135, 95));
}

// Here `planks` counts the columns. The three rows are 0.6 m apart, and the 0.12 m gap leaves
// boards 0.48 m high with visible slots between them.
GameObject* BuildPlankFence(Vector3 at, int planks) {
    return BreakablePanel("plank fence", at, planks, 3, {kTrackWidth, 1.8f, 0.12f}, 0.12f, 6,
                          Color::FromBytes(165, 115, 65), Color::FromBytes(150, 100, 55));
}

// The bridge runs from `at` towards −Z, one metre for each plank: plank i covers −i to −(i + 1),
// so 5 planks span 5 m. The caller's drop has to match that length.
GameObject* BuildPlankBridge(Vector3 at, int planks) {
    GameObject* root = GameObject::Create("plank bridge");
    root->transform()->SetPosition(at);
    const float pitch = 1.0f;
    for (int i = 0; i < planks; ++i) {
        GameObject* plank =
            Shape("plank", root->transform(), {0, -0.1f, -pitch * (i + 0.5f)},
                  mb::Box({kTrackWidth, 0.2f, pitch - 0.08f}),
                  Paint(i % 2 ? Color::FromBytes(150, 100, 55) : Color::FromBytes(170, 118, 66)));
        plank->SetLayer(GroundLayer());
        // Kinematic, so the plank bears the bike instead of falling at once; its 20 kg counts
        // after it is let go.
        AddKinematic(plank, 20);
        AddBox(plank, {kTrackWidth, 0.2f, pitch - 0.08f}, false);
        // Let go as the bike reaches it: the trigger reaches up over the deck, on an object of
        // its own off the ground layer, so the rider's crash sensor passing through it is no
        // crash (the plank's body hears it all the same).
        AddBox(Node("plank reach", plank->transform(), {0, 1.3f, 0}), {kTrackWidth, 2.5f, pitch},
               true);
        // The reach box is centred 1.3 m above the plank and is 2.5 m high, so it spans from just
        // inside the deck to about 2.45 m over it. It is one pitch long, so neighbouring planks
        // have adjoining triggers and are reached one after another.
        plank->AddComponent<BreakableRegion>()->isWood = true;
    }
    return root;
}

GameObject* BuildSnowLedge(Vector3 at, int blocks) {
    GameObject* root = GameObject::Create("snow ledge");
    root->transform()->SetPosition(at);
    auto snow = Paint(Color::FromBytes(235, 242, 250));
    for (int i = 0; i < blocks; ++i) {
        // Beside the track (behind it, as the camera sees it), over a drop.
        GameObject* block = Shape("snow block", root->transform(), {4, 0.6f, -1.6f * i - 0.8f},
                                  mb::Box({2.4f, 1.2f, 1.5f}), snow);
        // Holds the block up over the drop although nothing supports it from below.
        AddKinematic(block, 50);
        AddBox(block, {2.4f, 1.2f, 1.5f}, false);                     // what gives way
        // The block stands at x = 4, so a centre of −4 brings the trigger back over the middle of
        // the track. It is only as long as its block, so the ledge is triggered block by block as
        // the bike passes.
        AddBox(block, {kTrackWidth + 6, 4, 1.5f}, true, {-4, 1, 0});  // the bike beside it
        block->AddComponent<BreakingSnowRegion>();
    }
    return root;
}

// The slab blocks the track as solid ground-layer rock; the fuse, 12 m before it, holds the
// references to barrel, slab and blast.
GameObject* BuildTntGate(Vector3 at) {
    GameObject* root = GameObject::Create("tnt gate");
    root->transform()->SetPosition(at);
    GameObject* slab =
        Shape("rock slab", root->transform(), {0, 1.75f, 0}, mb::Box({kTrackWidth, 3.5f, 1.2f}),
              Paint(Color::FromBytes(120, 95, 80)));
    slab->SetLayer(GroundLayer());
    AddBox(slab, {kTrackWidth, 3.5f, 1.2f}, false);
    GameObject* barrel = Shape("tnt", root->transform(), {3.2f, 0.7f, 0.4f},
                               mb::Cylinder(0.55f, 1.4f, 14), Paint(Color::FromBytes(200, 40, 30)));
    Shape("band", barrel->transform(), {0, 0.3f, 0}, mb::Cylinder(0.57f, 0.18f, 14),
          Paint(Color::FromBytes(240, 220, 60)));
    // The fuse volume: the slab must be gone by the time the bike gets there.
    GameObject* fuse = TrackVolume("fuse", root->transform(), at, at.z + 12, 3);
    auto* tnt = fuse->AddComponent<EnabelTNT>();
    tnt->tnt = barrel;
    tnt->objectToDes = slab;
    // The blast is passed as a template, so none of its particles or debris exist until the
    // template is called.
    tnt->explosion = ExplosionTemplate();
    fuse->AddComponent<PlaySoundOnCollisionBomb>()->isSound = true;
    return root;
}

GameObject* BuildBarrelAndTruck(Vector3 at, float dropAhead) {
    GameObject* root = GameObject::Create("barrel and truck");
    root->transform()->SetPosition(at);
    GameObject* truck = Node("truck", root->transform(), {6, 0, 0});
    Shape("cab", truck->transform(), {0, 1.3f, -3.2f}, mb::Box({2.4f, 2.2f, 1.8f}),
          Paint(Color::FromBytes(40, 110, 170)));
    Shape("box", truck->transform(), {0, 1.7f, 0.4f}, mb::Box({2.5f, 2.8f, 5}),
          Paint(Color::FromBytes(225, 225, 215)));
    // Cylinders are built upright, so a quarter turn about Z lays each wheel's axis across the
    // truck. The height of 0.45 equals the radius, which rests the wheels on the ground.
    for (float z : {-3.0f, 1.8f})
        for (float x : {-1.2f, 1.2f})
            Shape("wheel", truck->transform(), {x, 0.45f, z}, mb::Cylinder(0.45f, 0.3f, 12),
                  Paint(Color::FromBytes(30, 30, 30)))
                ->transform()
                ->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // A single trigger covers cab and box together: it runs from z = −4 to 3 and from the ground
    // to 3.2 m.
    AddBox(truck, {2.6f, 3.2f, 7}, true, {0, 1.6f, -0.5f});
    truck->AddComponent<TruckCollisionBlast>();
    // The gantry and its barrel, which drops once it has a body.
    auto steel = Paint(Color::FromBytes(90, 90, 100));
    Shape("gantry post", root->transform(), {7.8f, 5, 0}, mb::Box({0.3f, 10, 0.3f}), steel);
    Shape("gantry arm", root->transform(), {6.9f, 10, 0}, mb::Box({2.2f, 0.3f, 0.3f}), steel);
    // The barrel's holder carries the trigger that lets it go; the charge itself is tagged
    // "blast" (a rider touching a "blast" object sets it off, so the trigger must not be one).
    GameObject* barrel = Node("barrel", root->transform(), {6, 9.2f, 0});
    // The holder hangs at (6, 9.2, 0), so this offset puts the trigger at (0, 2, `dropAhead`) from
    // the root: over the track, from the ground up to 4 m. If the barrel is moved, the offset has
    // to change with it.
    AddBox(barrel, {kTrackWidth + 1, 4, 3}, true, {-6, -7.2f, dropAhead});
    barrel->AddComponent<EnableRigidBodyComponent>();
    GameObject* charge = Shape("explosive barrel", barrel->transform(), {0, 0, 0},
                               mb::Cylinder(0.5f, 1.2f, 14), Paint(Color::FromBytes(230, 120, 20)));
    charge->SetTag("blast");
    // The sphere is slightly wider than the drum's 0.5 m radius and sits on the tagged object
    // itself, so a contact reports the "blast" tag.
    charge->AddComponent<engine::SphereCollider>()->SetRadius(0.55f);
    // Whatever falls past the truck ends here.
    GameObject* sink = Node("sink", root->transform(), {6, -4, 0});
    // Spans 3 to 5 m below the root and 12 m along the track, wider and longer than the truck
    // above it.
    AddBox(sink, {6, 2, 12}, true);
    sink->AddComponent<DestroyAsteroids>();
    return root;
}

GameObject* BuildRisingGate(Vector3 at, float openAhead) {
    GameObject* root = GameObject::Create("rising gate");
    root->transform()->SetPosition(at);
    auto frame = Paint(Color::FromBytes(70, 70, 80));
    for (float x : {-2.8f, 2.8f})
        Shape("post", root->transform(), {x, 3, 0}, mb::Box({0.5f, 6, 0.6f}), frame);
    Shape("lintel", root->transform(), {0, 6.2f, 0}, mb::Box({6.1f, 0.5f, 0.7f}), frame);
    GameObject* door =
        Shape("door", root->transform(), {0, 1.6f, 0}, mb::Box({kTrackWidth, 3.2f, 0.3f}),
              Paint(Color::FromBytes(200, 160, 40)));
    // The stripes sit at −0.16, just past the door's half thickness of 0.15, so they lie on its −Z
    // face and do not fight with it for depth.
    for (int i = 0; i < 3; ++i)
        Shape("stripe", door->transform(), {-1.6f + 1.6f * i, 0, -0.16f},
              mb::Box({0.6f, 3.1f, 0.02f}), Paint(Color::FromBytes(30, 30, 30)));
    // The closed door counts as ground and has a solid box; the kinematic body lets it be moved by
    // script without being pushed by the bike.
    door->SetLayer(GroundLayer());
    AddKinematic(door);
    AddBox(door, {kTrackWidth, 3.2f, 0.3f}, false);
    auto* d = door->AddComponent<DoorVert>();
    // One metre more than the door's own height of 3.2 m, so a full rise leaves 4.2 m clear under
    // it.
    d->translateValue = 4.2f;
    d->easeTime = 0.9f;
    d->ease = DoorEase::InOutSine;
    d->waitTime = 3;
    // Reuses the engine's idle sound, played slower and deeper as the gate's motor.
    AddSoundSource(door, "engineIdle", {.pitch = 0.55f, .volume = 0.7f});
    GameObject* volume = TrackVolume("gate volume", root->transform(), at, at.z + openAhead, 3);
    volume->AddComponent<VertDoorManager>()->door1 = d;
    return root;
}

GameObject* BuildSlidingDoors(Vector3 at, float openAhead) {
    GameObject* root = GameObject::Create("sliding doors");
    root->transform()->SetPosition(at);
    // The manager is made before the doors, because the loop below stores each door in it.
    auto* manager = TrackVolume("doors volume", root->transform(), at, at.z + openAhead, 3)
                        ->AddComponent<HoriDoorManager>();
    const float leaf = kTrackWidth / 2;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Each leaf is half the track wide and centred a quarter of it from the middle, so the two
        // meet at x = 0.
        GameObject* door = Shape(side == 0 ? "near door" : "far door", root->transform(),
                                 {sign * leaf / 2, 1.8f, 0}, mb::Box({leaf, 3.6f, 0.25f}),
                                 Paint(Color::FromBytes(60, 150, 90)));
        Shape("window", door->transform(), {0, 0.7f, -0.13f}, mb::Box({leaf * 0.6f, 0.9f, 0.02f}),
              Glow(Color::FromBytes(180, 220, 255), Color(0.2f, 0.3f, 0.4f)));
        door->SetLayer(GroundLayer());
        AddKinematic(door);
        AddBox(door, {leaf, 3.6f, 0.25f}, false);
        auto* d = door->AddComponent<DoorHori>();
        // The sign sends the leaves apart. The extra 0.3 m takes the inner edge past the edge of
        // the track when the travel is complete.
        d->translateValue = sign * (leaf + 0.3f);
        d->easeTime = 0.8f;
        d->ease = DoorEase::OutCubic;
        d->waitTime = 2.5f;
        AddSoundSource(door, "engineIdle", {.pitch = 0.7f, .volume = 0.5f});
        (side == 0 ? manager->door1 : manager->door2) = d;
    }
    return root;
}

GameObject* BuildHangingIce(Vector3 at) {
    GameObject* root = GameObject::Create("hanging ice");
    root->transform()->SetPosition(at);
    auto iceMat = Glow(Color(0.75f, 0.9f, 1.0f, 0.8f), Color(0.05f, 0.12f, 0.2f));
    // Without this mode the 0.8 alpha of the colour would not show, and the ice would look solid.
    iceMat->blendMode = engine::BlendMode::Transparent;
    GameObject* ice =
        Shape("ice", root->transform(), {0, 7.5f, 0}, mb::Box({3.5f, 1.2f, 2.5f}), iceMat);
    // The wedges are turned over so they point downwards, and every second one stands 0.3 m back
    // to break up the row.
    for (int i = 0; i < 4; ++i)
        Shape("icicle", ice->transform(), {-1.3f + 0.85f * i, -1.1f, 0.3f * (i % 2)},
              mb::Wedge({0.5f, 1.2f, 0.5f}), iceMat)
            ->transform()
            ->SetLocalRotation(Quaternion::Euler(180, 0, 0));
    auto* body = AddKinematic(ice, 200);
    body->SetUseGravity(false);
    // Hung from the ice at 7.5 m, this offset puts the sensor's centre at 2 m, so it spans the
    // height from 0 to 4 m across the track. Raising the ice means lengthening the offset.
    GameObject* sensor = Node("ice sensor", ice->transform(), {0, -5.5f, 0});
    AddBox(sensor, {kTrackWidth + 1, 4, 2}, true);
    sensor->AddComponent<IceRegion360Falling>();
    return root;
}

// The ball waits at x = 4, beside the track's middle line, held by a kinematic body; its movement
// component gets the body, the box and the flames.
GameObject* BuildFireball(Vector3 at, bool withKnocker) {
    GameObject* root = GameObject::Create("fireball");
    root->transform()->SetPosition(at);
    GameObject* ball = Shape("ball", root->transform(), {4, 3, 0}, mb::Sphere(0.8f, 14, 10),
                             Glow(Color::FromBytes(255, 140, 40), Color(1.2f, 0.45f, 0.1f)));
    auto* body = AddKinematic(ball, 10);
    body->SetUseGravity(false);
    auto* box = AddBox(ball, {1.6f, 1.6f, 1.6f}, false);
    auto* fire = ball->AddComponent<FireBallMovement>();
    fire->rigid = body;
    fire->boxCollider = box;
    fire->x = 0;
    fire->y = 4;
    fire->z = -6;
    GameObject* flames = Node("flames", ball->transform(), {0, 0, 0});
    auto* p = flames->AddComponent<engine::ParticleSystem>();
    p->emissionRate = 60;
    p->startLifetime = 0.6f;
    p->startSpeed = 2;
    p->startSize = 0.9f;
    p->startColor = Color(1, 0.7f, 0.2f, 1);
    p->colorOverLifetime = true;
    p->endColor = Color(0.8f, 0.15f, 0.05f, 0);
    p->gravityModifier = -0.3f;
    p->shape = engine::ParticleShape::Sphere;
    // World space leaves the flames behind as a trail when the ball moves; in local space they
    // would travel with it.
    p->simulationSpace = engine::ParticleSimulationSpace::World;
    p->randomSeed = 21;
    // The flames are off twice over: the object is inactive, and activating it does not by itself
    // start the particles.
    p->playOnAwake = false;
    flames->SetActive(false);
    fire->parSys = p;
    if (withKnocker) {
        // An opponent's stand-in: dropped onto the ball as the rider goes by.
        GameObject* knocker = Shape("knocker", root->transform(), {4, 7, 0},
                                    mb::Sphere(0.45f, 10, 8), Paint(Color::FromBytes(60, 60, 70)));
        // The knocker hangs 4 m straight above the ball, so a plain drop is enough to hit it.
        knocker->SetTag("ai");
        knocker->AddComponent<engine::SphereCollider>()->SetRadius(0.45f);
        // From the knocker at (4, 7, 0) this offset leads to (0, 2, 14): a trigger over the track,
        // 14 m before the ball, reaching from the ground to 4 m.
        AddBox(knocker, {kTrackWidth + 6, 4, 3}, true, {-4, -5, 14});
        knocker->AddComponent<EnableRigidBodyComponent>();
    }
    GameObject* sink = Node("sink", root->transform(), {4, -5, 0});
    // Lies 4 to 6 m below the root under the ball's line, to catch what comes down there.
    AddBox(sink, {4, 2, 10}, true);
    sink->AddComponent<DestroyAsteroids>();
    return root;
}

GameObject* BuildMovingPlank(Vector3 at, float length, float travel) {
    GameObject* root = GameObject::Create("moving plank");
    root->transform()->SetPosition(at);
    // A lip to ride up onto the plank, which floats just clear of the track.
    GameObject* lip = TrackPiece("plank lip", {{at.z + 2.4f, at.y}, {at.z, at.y + 0.34f}},
                                 Color::FromBytes(110, 80, 50), 0, 0.34f);
    // TrackPiece was given world coordinates, so the lip keeps its world pose when parented;
    // treating that pose as local would shift it by the root's position.
    lip->transform()->SetParent(root->transform(), true);

    // The deck is 0.28 m thick around a centre at 0.2, so its top is at 0.34, the height where the
    // lip ends. Change one and the bike meets a step.
    GameObject* plank = Node("plank", root->transform(), {0, 0.2f, -length / 2});
    plank->SetLayer(GroundLayer());
    // This trigger sits beside the deck, under the hammer: it spans 0.4 to 1.6 m above the root,
    // and the swung-down head comes to rest between 0.6 and 1.2 m.
    auto* sensor = AddBox(plank, {0.8f, 1.2f, 1.2f}, true, {kTrackWidth / 2 + 0.6f, 0.8f, 0});
    AddBox(plank, {0.5f, 0.3f, 0.5f}, true, {0, -0.1f, length / 2});  // a spare, below the lip
    AddBox(plank, {kTrackWidth, 0.28f, length}, false);               // the deck
    (void)sensor;
    auto* body = plank->AddComponent<engine::Rigidbody>();
    body->SetMass(80);
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetDrag(2.5f);
    // Only movement along Z is left free, so once released the plank can neither tip, sink nor
    // drift sideways under the bike.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                         engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezePositionY);
    // The push that takes over once the plank is let go (a kinematic body ignores it).
    plank->AddComponent<engine::ConstantForce>()->SetForce({0, 0, -80 * 2.5f * 17});
    plank->AddComponent<MovementPhatta>()->rigid = body;
    auto wood = Paint(Color::FromBytes(150, 95, 50));
    Shape("deck", plank->transform(), {0, 0, 0}, mb::Box({kTrackWidth, 0.28f, length}), wood);
    // One strip every 2 m, with the count rounded down: a 9 m plank gets 4, at −3.5, −1.5, 0.5 and
    // 2.5. They stand slightly above the deck so they show.
    for (int i = 0; i < static_cast<int>(length / 2); ++i)
        Shape("board edge", plank->transform(), {0, 0.145f, -length / 2 + 1 + 2.0f * i},
              mb::Box({kTrackWidth + 0.02f, 0.02f, 0.08f}), Paint(Color::FromBytes(90, 55, 30)));
    Shape("rail", plank->transform(), {kTrackWidth / 2 + 0.15f, 0.3f, 0},
          mb::Box({0.3f, 0.6f, length}), Paint(Color::FromBytes(180, 60, 40)));

    // The hammer that sets it off, swung down by the rider's arrival.
    auto controller = std::make_shared<engine::AnimatorController>("hammer");
    auto clip = std::make_shared<engine::AnimationClip>("swing");
    // The empty path means the animated object itself. The hammer falls from 75 degrees to hanging
    // straight down in 0.35 s.
    clip->SetLocalEulerAngles("", {{0, {0, 0, 75}}, {0.35f, {0, 0, 0}}},
                              engine::Interpolation::Linear);
    controller->AddState("Swing", clip);
    GameObject* pivot =
        Node("hammer", root->transform(), {kTrackWidth / 2 + 0.6f, 3.6f, -length / 2});
    // Matches the clip's first key, so the hammer does not jump when the swing starts.
    pivot->transform()->SetLocalEulerAngles({0, 0, 75});  // raised, away from the track
    auto* animator = pivot->AddComponent<engine::Animator>(controller);
    auto steel = Paint(Color::FromBytes(80, 80, 95));
    Shape("handle", pivot->transform(), {0, -1.3f, 0}, mb::Box({0.2f, 2.6f, 0.2f}), steel);
    GameObject* head =
        Shape("head", pivot->transform(), {0, -2.7f, 0}, mb::Box({0.9f, 0.6f, 0.9f}), steel);
    head->SetTag("AnimPlay");
    // The head is moved by the animation, and the kinematic body carries its box along without
    // gravity or contacts disturbing the swing.
    AddKinematic(head);
    AddBox(head, {0.9f, 0.6f, 0.9f}, false);
    Shape("hammer post", root->transform(), {kTrackWidth / 2 + 0.6f, 1.8f, -length / 2 - 0.5f},
          mb::Box({0.25f, 3.6f, 0.25f}), steel);
    // Parented to the root, not the plank, so it stays put. For a 10 m plank it is centred 3 m in
    // and the hammer stands at 5 m, so the rider sets off the swing before coming level with it.
    GameObject* start =
        TrackVolume("hammer volume", root->transform(), at, at.z - length * 0.3f, 2);
    auto* e = start->AddComponent<enableAnimation>();
    e->anim = animator;

    // Where the ride on the plank ends: the plank is taken away as the rider gets there.
    GameObject* end = TrackVolume("plank end", root->transform(), at, at.z - travel, 4);
    auto* off = end->AddComponent<OnASceneObject>();
    off->isObjectOff = true;
    // `travel` is counted from the root, not from the plank's far end. It must exceed the plank's
    // length by the distance meant to be ridden on the move.
    off->offObject = plank;
    return root;
}

GameObject* BuildAsteroidBelt(Vector3 centre, int count, float radius) {
    GameObject* scenery = GameObject::Create("asteroid scenery");
    GameObject* belt = Node("asteroid belt", scenery->transform(), centre);
    // The ring stands facing the side camera: its axis along +X.
    belt->transform()->SetRotation(Quaternion::LookRotation(Vector3::right()));
    // The radius reaches the belt only through this point: it lies `radius` metres from the
    // centre, and no radius is set on the component here.
    GameObject* start = Node("belt start", scenery->transform(), centre + Vector3(0, 0, -radius));
    start->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* b = belt->AddComponent<AsteroidBelt>();
    b->asteroidCount = count;
    for (int i = 0; i < 4; ++i)
        b->asteroids.push_back(AsteroidTexture(i));
    b->startPoint = start->transform();
    b->minSpeed = 3;
    b->maxSpeed = 7;
    b->minSpread = {-4, -6};
    b->maxSpread = {4, 6};
    // The template leaves the sprite without a texture; the four pictures are given to the belt
    // separately. It does link the orbit to its sprite, which each new asteroid needs.
    b->asteroidTemplate = [] {
        GameObject* a = GameObject::Create("asteroid");
        auto* orbit = a->AddComponent<AsteroidBeltOrbit>();
        auto* sprite = a->AddComponent<engine::SpriteRenderer>();
        sprite->size = {3.5f, 3.5f};
        orbit->spriteRenderer = sprite;
        return a;
    };
    return scenery;
}

GameObject* BuildArrowSign(Vector3 at) {
    GameObject* root = GameObject::Create("arrow sign");
    root->transform()->SetPosition(at);
    auto post = Paint(Color::FromBytes(90, 90, 95));
    for (float dz : {-2.5f, 2.5f})
        Shape("post", root->transform(), {0, 1.2f, dz}, mb::Box({0.15f, 2.4f, 0.15f}), post);
    auto mat = std::make_shared<engine::Material>(Color::white());
    mat->mainTexture = ArrowTexture();
    // The texture holds two chevrons, so three repeats put six on the 6 m board, one to a metre.
    mat->mainTextureScale = {3, 1};
    mat->lit = false;
    GameObject* board =
        Shape("arrows", root->transform(), {-0.1f, 2.3f, 0}, mb::Quad({6, 1.1f}), mat);
    board->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* arrows = board->AddComponent<ArrowMove>();
    // The same material object is on the board and in the component, so scrolling it moves the
    // picture. Each sign makes its own material, so signs do not scroll one another.
    arrows->arrowMat = mat;
    arrows->scrollSpeed = -0.8f;  // the chevrons run towards −Z, the way the bike rides
    return root;
}

GameObject* BuildRain(Vector3 at, float length) {
    GameObject* root = GameObject::Create("rain");
    root->transform()->SetPosition(at);
    auto drop = std::make_shared<engine::Material>(Color(0.75f, 0.82f, 0.95f, 0.55f));
    drop->blendMode = engine::BlendMode::Transparent;
    drop->lit = false;
    drop->mainTexture = engine::DefaultMaterials::SoftDot();
    // One cloud for each started 20 m: a length of 50 gives three, at −10, −30 and −50, and a
    // length of zero gives none.
    for (float z = 0; z > -length; z -= 20) {
        GameObject* cloud = Node("rain cloud", root->transform(), {0, 16, z - 10});
        cloud->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));  // shooting down
        auto* p = cloud->AddComponent<engine::ParticleSystem>();
        p->emissionRate = 260;
        // At 260 drops a second living about one second, some 260 are in the air, so the cap of
        // 600 is not reached.
        p->maxParticles = 600;
        p->startLifetime = 1.0f;
        // Dropped from 16 m at 16 m/s, a drop reaches the ground at about the end of its
        // one-second life. Height, speed and lifetime belong together.
        p->startSpeed = 16;
        p->startSpeedVariation = 0.2f;
        p->startSize = 0.09f;
        p->startColor = Color(0.8f, 0.86f, 1.0f, 0.6f);
        p->shapeAngle = 4;
        // Each cloud is 22 m across and they are 20 m apart, so neighbours overlap and leave no
        // dry strip.
        p->shapeRadius = 11;
        p->gravityModifier = 0.4f;
        p->simulationSpace = engine::ParticleSimulationSpace::World;
        p->material = drop;
        // Seeds run 31, 51, 71 and so on, so neighbouring clouds do not show the same pattern of
        // drops.
        p->randomSeed = 31 + static_cast<std::uint32_t>(-z);
    }
    return root;
}

GameObject* BuildLightning(Vector3 at, float length) {
    GameObject* root = GameObject::Create("lightning");
    root->transform()->SetPosition(at);
    auto* storm = root->AddComponent<LightingManagement>();
    auto boltMat = Glow(Color(0.85f, 0.9f, 1), Color(2.5f, 2.6f, 3));
    boltMat->lit = false;
    boltMat->fog = false;
    for (int i = 0; i < LightingManagement::kStrikes; ++i) {
        // Strikes are spread by a fifth of the length: over 100 m they stand at −10, −30, −50 and
        // onwards. Odd ones are 8 m farther off to the side.
        const float z = -length * (0.1f + 0.2f * i);
        GameObject* bolt = Node("bolt", root->transform(), {25 + 8.0f * (i % 2), 0, z});
        // A jagged stroke from the clouds to the ground.
        Vector3 p{0, 40, 0};
        // Eight steps of 5 m bring the stroke from 40 m down to 0, each starting where the last
        // one ended.
        for (int s = 0; s < 8; ++s) {
            // A fixed pattern in place of random numbers: the remainder gives −2 to 2, so a step
            // goes up to 3.2 m sideways. Strike 0 begins −3.2, 0, 3.2, −1.6, 1.6, and `i` shifts
            // the pattern for the others.
            const float dz = ((s * 7 + i * 3) % 5 - 2) * 1.6f;
            const Vector3 q{0, p.y - 5, p.z + dz};
            const Vector3 mid = (p + q) * 0.5f;
            GameObject* seg =
                Shape("stroke", bolt->transform(), mid, mb::Box({0.25f, 5.4f, 0.25f}), boltMat);
            // Tilts the segment along its step; 57.3 turns radians into degrees. A sideways step
            // of 3.2 m gives about 32.6 degrees, and the minus sign leans the lower end towards
            // +dz.
            seg->transform()->SetLocalRotation(
                Quaternion::Euler(std::atan2(dz, 5.0f) * -57.3f, 0, 0));
            p = q;
        }
        bolt->SetActive(false);
        // Bolts, lights and sounds are appended once per pass, so the same index in the three
        // lists belongs to the same strike.
        storm->bolts.push_back(bolt);
        GameObject* flash = Node("flash", root->transform(), {0, 30, z});
        flash->transform()->SetRotation(Quaternion::Euler(70, -80, 0));
        auto* light = flash->AddComponent<engine::Light>();
        light->color = Color(0.8f, 0.85f, 1);
        light->intensity = 2.2f;
        flash->SetActive(false);
        storm->flashLights.push_back(flash);
        // The sound goes on the root because the bolt is inactive between strikes, and a source on
        // it would be switched off with it. The pitch rises by 0.05 per strike so the thunder
        // varies.
        storm->lightingAudio.push_back(
            AddSoundSource(bolt->transform()->parent()->gameObject(), "blast",
                           {.pitch = 0.42f + 0.05f * i, .volume = 0.8f}));
    }
    return root;
}

}  // namespace game::props
