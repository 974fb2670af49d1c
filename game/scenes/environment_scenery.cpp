/*
 * Builds the backdrops for desert, lava, snow and city out of generated meshes. Each builder asks
 * LevelExtent how far the active level reaches, sets the global sky, ambient light and fog, adds a
 * sun, then steps from startZ down to endZ dropping props at irregular distances. The level has to
 * be in place before a builder runs, or the backdrop falls back to a default stretch.
 */
#include "game/scenes/environment_scenery.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/level_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace mb = engine::MeshBuilders;
using RS = engine::RenderSettings;

// Where the active level lies along the track, so the scenery covers it.
struct Extent {
    // These defaults hold when no level is active and give a 640 m stretch.
    float startZ = 20, endZ = -620;
    float ground = 0;  // the level's lowest ground
    float base = 0;    // the height of its start: the plain beside the track
};
Extent LevelExtent() {
    Extent e;
    if (GameLevelManagerController* c = GameLevelManagerController::ins.get())
        if (LevelManager* level = c->_level_manager.get()) {
            // The margins carry the scenery past both ends: a level from 0 to −500 is dressed from
            // 60 to −620.
            e.startZ = level->startZ + 60;
            e.endZ = level->endZ - 120;
            e.ground = level->lowestGround;
            // The start point is taken to sit 0.2 m above the ground, so a start at height 0.2
            // gives a base of 0.
            if (engine::Transform* start = c->StartPoint()) e.base = start->position().y - 0.2f;
        }
    return e;
}

// A small deterministic sequence, so a scenery looks the same every time and takes nothing
// from the game's random numbers.
class Scatter {
  public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2 to the
        // 24th gives a value from 0 up to but not including 1. The unsigned state simply wraps on
        // overflow.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    // Each builder creates its own Scatter, so every scenery starts from this same state.
    std::uint32_t state_ = 12345u;
};

void Sky(Color top, Color horizon, Color ground, Color ambientSky, Color ambientGround, Color fog,
         float fogStart, float fogEnd) {
    // Render settings are shared state, so these calls replace whatever sky and fog were set
    // before.
    RS::SetSkyGradient(top, horizon, ground);
    RS::SetAmbientSkyColor(ambientSky);
    RS::SetAmbientGroundColor(ambientGround);
    RS::SetFog(true);
    RS::SetFogColor(fog);
    RS::SetFogStartDistance(fogStart);
    RS::SetFogEndDistance(fogEnd);
}

void Sun(Vector3 euler, float intensity, Color color = Color::white()) {
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(euler));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = intensity;
    light->color = color;
}

GameObject* Prop(const char* name, std::shared_ptr<engine::Mesh> mesh, Color color, Vector3 at,
                 Quaternion rotation = Quaternion::identity()) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPositionAndRotation(at, rotation);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                          std::make_shared<engine::Material>(color));
    return o;
}

// A rolling ridge behind the track: a profile of overlapping waves swept `width` deep.
void Ridge(const char* name, const Extent& e, float x, float baseY, float height, float waveLength,
           float width, Color color, float phase) {
    std::vector<Vector2> profile;
    // Eight samples per wave keep the outline smooth: a 90 m wave is sampled every 11.25 m.
    for (float z = e.startZ; z > e.endZ; z -= waveLength / 8) {
        const float t = z / waveLength + phase;
        // The factor stays between 0.2 and 1.0. Near dunes, with height 10 and a foot at base − 4,
        // therefore roll between 2 m below and 6 m above the base.
        const float y =
            baseY + height * (0.6f + 0.3f * std::sin(t * 6.2831853f) + 0.1f * std::sin(t * 17.0f));
        profile.push_back({z, y});
    }
    // A stretch shorter than one sampling step yields a single point, which forms no outline.
    if (profile.size() < 2) return;
    Prop(name, mb::ExtrudeProfile(profile, width, height + 30), color, {x, 0, 0});
}

void Desert() {
    const Extent e = LevelExtent();
    Sky(Color::FromBytes(90, 150, 225), Color::FromBytes(250, 215, 160),
        Color::FromBytes(190, 150, 100), Color::FromBytes(170, 180, 200),
        Color::FromBytes(150, 120, 90), Color::FromBytes(245, 215, 170), 60, 260);
    Sun({50, -60, 0}, 1.1f);
    Ridge("near dunes", e, 40, e.base - 4, 10, 90, 30, Color::FromBytes(230, 190, 125), 0.1f);
    Ridge("far dunes", e, 100, e.base - 2, 22, 160, 60, Color::FromBytes(215, 170, 115), 0.6f);
    const Color cactus = Color::FromBytes(70, 140, 70), rock = Color::FromBytes(190, 130, 80);
    Scatter s;
    // The step is drawn after the props of each round, so adding or removing any draw in the body
    // shifts everything placed further on.
    for (float z = e.startZ; z > e.endZ; z -= s.Range(9, 18)) {
        const float x = s.Range(7, 18);
        const float h = s.Range(2.0f, 4.0f);
        // The cylinder is centred on its position, so it is raised by half its height to stand on
        // the base.
        GameObject* c = Prop("cactus", mb::Cylinder(0.35f, h, 7), cactus, {x, e.base + h / 2, z});
        if (s.Next() < 0.6f) {
            GameObject* arm = Prop("cactus arm", mb::Cylinder(0.22f, 1.2f, 6), cactus, {});
            arm->transform()->SetParent(c->transform(), false);
            // The offset is from the middle of the trunk: with h at 4 the arm sits 0.6 m above it,
            // or 2.6 m above the base.
            arm->transform()->SetLocalPosition({0, h * 0.15f, 0.6f});
        }
        Prop("rock", mb::Sphere(s.Range(0.8f, 1.8f), 6, 4), rock,
             {x + s.Range(2, 6), e.base + 0.2f, z - s.Range(2, 6)},
             Quaternion::Euler(s.Range(0, 40), s.Range(0, 360), 0));
    }
    // The desert floor the props stand on, below and behind the track.
    Prop("desert floor", mb::Box({200, 1, e.startZ - e.endZ}), Color::FromBytes(214, 176, 112),
         {104, e.base - 0.6f, (e.startZ + e.endZ) / 2});
}

void Lava() {
    const Extent e = LevelExtent();
    Sky(Color::FromBytes(40, 10, 10), Color::FromBytes(200, 70, 30), Color::FromBytes(60, 20, 10),
        Color::FromBytes(140, 60, 40), Color::FromBytes(120, 40, 20), Color::FromBytes(120, 40, 25),
        40, 200);
    Sun({35, -40, 0}, 0.8f, Color::FromBytes(255, 170, 120));
    // The sea is measured from the lowest ground, not the start height, so it stays 3 m under even
    // the deepest dip.
    Prop("lava sea", mb::Plane({400, e.startZ - e.endZ}), Color::FromBytes(255, 110, 20),
         {0, e.ground - 3, (e.startZ + e.endZ) / 2});
    Ridge("basalt ridge", e, 50, e.base - 6, 18, 70, 40, Color::FromBytes(45, 35, 35), 0.3f);
    Scatter s;
    for (float z = e.startZ; z > e.endZ; z -= s.Range(8, 16))
        Prop("basalt", mb::Box({s.Range(1, 3), s.Range(2, 7), s.Range(1, 3)}),
             Color::FromBytes(35, 28, 28), {s.Range(8, 20), e.ground - 1, z},
             Quaternion::Euler(0, s.Range(0, 90), s.Range(-10, 10)));
}

void Snow() {
    const Extent e = LevelExtent();
    Sky(Color::FromBytes(120, 160, 210), Color::FromBytes(225, 235, 245),
        Color::FromBytes(200, 210, 220), Color::FromBytes(190, 205, 225),
        Color::FromBytes(200, 205, 215), Color::FromBytes(230, 236, 244), 50, 220);
    Sun({40, -50, 0}, 1.0f, Color::FromBytes(240, 245, 255));
    Ridge("snow hills", e, 45, e.base - 4, 14, 100, 40, Color::FromBytes(240, 244, 250), 0.2f);
    Ridge("far peaks", e, 110, e.base - 2, 40, 140, 60, Color::FromBytes(200, 210, 230), 0.7f);
    Scatter s;
    const Color pine = Color::FromBytes(40, 90, 60), bark = Color::FromBytes(90, 60, 40);
    for (float z = e.startZ; z > e.endZ; z -= s.Range(6, 14)) {
        const float x = s.Range(8, 20), h = s.Range(3, 6);
        Prop("pine trunk", mb::Cylinder(0.2f, 1.2f, 6), bark, {x, e.base + 0.6f, z});
        // The crown begins where the 1.2 m trunk ends; with h at 4 its centre is at 3.2 m and its
        // top at 5.2 m.
        Prop("pine", mb::Cylinder(h * 0.25f, h, 6), pine, {x, e.base + 1.2f + h / 2, z});
    }
}

void City() {
    const Extent e = LevelExtent();
    Sky(Color::FromBytes(40, 40, 90), Color::FromBytes(240, 140, 90), Color::FromBytes(50, 45, 60),
        Color::FromBytes(120, 110, 150), Color::FromBytes(80, 70, 80),
        Color::FromBytes(150, 110, 120), 50, 240);
    Sun({20, -70, 0}, 0.9f, Color::FromBytes(255, 190, 150));
    Scatter s;
    for (float z = e.startZ; z > e.endZ; z -= s.Range(10, 18)) {
        const float w = s.Range(6, 12), h = s.Range(10, 45), x = s.Range(22, 45);
        const float shade = s.Range(0.25f, 0.45f);
        // Buildings have their feet 2 m below the base, level with the top of the street laid
        // below. At most 12 m wide and centred at x 22 or more, they stay at least 16 m from the
        // track's centre line.
        Prop("building", mb::Box({w, h, w}), Color(shade, shade * 0.95f, shade * 1.1f, 1),
             {x, e.base - 2 + h / 2, z});
    }
    Prop("street", mb::Box({60, 1, e.startZ - e.endZ}), Color::FromBytes(60, 60, 66),
         {36, e.base - 2.5f, (e.startZ + e.endZ) / 2});
}

}  // namespace

void RegisterSceneries(engine::SceneManager& scenes) {
    // The position in this array is the environment number and also picks the scene index and
    // name, so the order must match kSceneryNames.
    void (*builders[4])() = {Desert, Lava, Snow, City};
    for (int env = 0; env < 4; ++env)
        scenes.Register(kFirstSceneryScene + env, kSceneryNames[env], builders[env]);
}

}  // namespace game
