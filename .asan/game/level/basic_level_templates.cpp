/*
 * Teaches the level builder six object classes. Each Register function fills a LevelTemplate with
 * the shapes it takes, the properties it knows, an optional check and a build function, then hands
 * it to RegisterLevelTemplate under the class name. The map reader finds templates by that name to
 * validate objects, so registration has to come before a map is parsed. Finish and Checkpoint
 * share Volume for the trigger and Gate for the visible frame.
 */
#include "game/level/basic_level_templates.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/level_templates.h"
#include "game/level/track_pieces.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

constexpr Color kSand = Color::FromBytes(222, 184, 120);

// Adds a child with a renderer and no collider, so posts, banners and coins are drawn without
// taking part in contacts. The position is relative to the parent, which carries the trigger.
void Look(GameObject* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, Color color,
          Vector3 localPosition) {
    GameObject* o = GameObject::Create(name, parent->transform());
    o->transform()->SetLocalPosition(localPosition);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                          std::make_shared<engine::Material>(color));
}

// A trigger box the size of the object's rectangle (across the track: its depth, or a little
// wider than the track), tagged `defaultTag` unless the designer tagged it otherwise.
GameObject* Volume(const LevelObject& o, engine::Transform* parent, const char* defaultTag) {
    GameObject* g = CreateLevelObject(o, parent);
    if (o.tag == "Untagged") g->SetTag(defaultTag);
    auto* box = g->AddComponent<engine::BoxCollider>();
    Vector3 size = o.boxSize();
    // The reader sets depth to 0 when the map gives none. The extra metre then lets the box reach
    // 0.5 m past each edge of the track.
    if (size.x <= 0) size.x = kTrackWidth + 1;
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g;
}

// Two posts either side of the track with a banner across the top of the volume.
void Gate(GameObject* g, Vector3 size, Color post, Color banner) {
    // Heights are measured from the volume's centre: the 0.6 m banner sits at h/2 − 0.3, so its
    // top edge meets the top of the box. For h = 4 it is centred at 1.7 and spans 1.4 to 2.
    const float h = size.y;
    for (float side : {-1.0f, 1.0f})
        Look(g, "post", mb::Box({0.25f, h, 0.25f}), post,
             {side * (kTrackWidth * 0.5f + 0.3f), 0, 0});
    Look(g, "banner", mb::Box({kTrackWidth + 0.9f, 0.6f, 0.12f}), banner, {0, h * 0.5f - 0.3f, 0});
}

// An empty string means the object is accepted; any other text makes the map reader refuse the
// whole level, with this text as the reason.
std::string NeedsArea(const LevelObject& o, const LevelMap&) {
    return o.size.x > 0 && o.size.y > 0 ? "" : "a volume needs a width and a height";
}

void RegisterGround() {
    LevelTemplate t;
    t.shapes = {LevelShape::Polyline, LevelShape::Polygon};
    t.properties = {
        {"color", PropertyKind::Color},
        {"cornerRadius", PropertyKind::Float, 0, 200},  // metres; 0 keeps sharp corners
        {"thickness", PropertyKind::Float, 0.05, 200},  // polylines: metres below the surface
    };
    t.check = [](const LevelObject& o, const LevelMap&) -> std::string {
        if (o.mapLayer != "ground") return "ground belongs on the layer \"ground\"";
        if (o.shape == LevelShape::Polygon && o.Has("thickness"))
            return "'thickness' is for polylines (a polygon is solid)";
        return "";
    };
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        const Color color = o.ColorOf("color", kSand);
        const float radius = o.Float("cornerRadius", 25);
        if (o.shape == LevelShape::Polygon)
            return GroundBlock(o.name.c_str(), o.points, color, radius, parent);
        // A copy, because the map object is const and the profile may have to be turned round. In
        // these points x is world z, which falls as the map goes right: a line drawn left to right
        // already runs towards −Z and is kept, one drawn right to left is reversed. The two end
        // points alone decide.
        std::vector<engine::Vector2> profile = o.points;
        // A profile rides on the side that faces up when it runs towards −Z.
        if (profile.front().x < profile.back().x) std::reverse(profile.begin(), profile.end());
        return TrackPiece(o.name.c_str(), profile, color, radius, o.Float("thickness", 3), parent);
    };
    RegisterLevelTemplate("Ground", std::move(t));
}

// The start is the bare placed object. The map reader insists on exactly one per level.
void RegisterStart() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        return CreateLevelObject(o, parent);
    };
    RegisterLevelTemplate("Start", std::move(t));
}

void RegisterFinish() {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.check = NeedsArea;
    // A map may hold several finishes but needs at least one; the reader records the first as the
    // level's finish.
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        GameObject* g = Volume(o, parent, "Finish");
        Gate(g, o.boxSize(), Color::FromBytes(40, 40, 40), Color::FromBytes(245, 245, 245));
        return g;
    };
    RegisterLevelTemplate("Finish", std::move(t));
}

void RegisterCheckpoint() {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.check = NeedsArea;
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        GameObject* g = Volume(o, parent, "Checkpoint");
        Gate(g, o.boxSize(), Color::FromBytes(60, 60, 70), Color::FromBytes(230, 70, 50));
        return g;
    };
    RegisterLevelTemplate("Checkpoint", std::move(t));
}

void RegisterCollectable() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        GameObject* g = CreateLevelObject(o, parent);
        if (o.tag == "Untagged") g->SetTag("collectables");
        auto* sphere = g->AddComponent<engine::SphereCollider>();
        // The trigger is wider than the 0.45 m coin, so a near pass still collects it.
        sphere->SetRadius(0.8f);
        sphere->SetIsTrigger(true);
        Look(g, "coin", mb::Cylinder(0.45f, 0.12f, 14), Color::FromBytes(250, 200, 40), {});
        // GetChild(0) has to be the coin, so nothing may be attached to the object before Look
        // runs.
        g->transform()->GetChild(0)->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
        return g;
    };
    RegisterLevelTemplate("Collectable", std::move(t));
}

void RegisterLoop() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};  // the loop's foot, on flat ground
    t.properties = {
        {"radius", PropertyKind::Float, 2, 30, true},
        {"color", PropertyKind::Color},
    };
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        GameObject* g = CreateLevelObject(o, parent);
        // The loop's pieces are placed in level coordinates, like the ground.
        g->transform()->SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
        // The foot's z and y are passed as numbers because the parent now sits at the origin. The
        // map reader refuses a Loop without 'radius', so the fallback of 5 does not come into play
        // for a map it accepted.
        BuildTrackLoop(o.position.z, o.position.y, o.Float("radius", 5),
                       o.ColorOf("color", Color::FromBytes(200, 90, 60)), g->transform());
        return g;
    };
    RegisterLevelTemplate("Loop", std::move(t));
}

}  // namespace

void RegisterBasicLevelTemplates() {
    RegisterGround();
    RegisterStart();
    RegisterFinish();
    RegisterCheckpoint();
    RegisterCollectable();
    RegisterLoop();
}

}  // namespace game
