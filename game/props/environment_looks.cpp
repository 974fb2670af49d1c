/*
 * Builds the scenery, sky, light and weather around a track for one of four environments.
 * BuildEnvironmentLook creates a root object and hands it to one builder, which sets the global
 * render settings, hangs its objects from that root and attaches the manager components with their
 * colours and targets. The builders walk from fromZ down to toZ in fixed steps and turn each z
 * into a whole number that feeds Hash, so the same range gives the same layout on each run. Paint,
 * Shape, Sun, SkyDome and Drift are the shared building blocks.
 */
#include "game/props/environment_looks.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/default_materials.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture2d.h"
#include "game/level/track_pieces.h"
#include "game/props/change_direction_light_color.h"
#include "game/props/change_sky_box_manager.h"
#include "game/props/emission_change.h"
#include "game/props/fog_and_gloom_manager.h"
#include "game/props/hdr_color_change.h"
#include "game/props/prop_templates.h"
#include "game/props/sci_fi_environment_manager.h"
#include "game/props/space_light_effect.h"
#include "game/props/space_rotation.h"
#include "game/props/tube_tranaparent.h"

namespace game::props {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::RenderSettings;
using engine::Transform;
using engine::Vector3;
namespace mb = engine::MeshBuilders;

// Each call makes a new material. A builder that wants many objects to share one keeps the
// pointer, as with the dunes and pines; objects whose colour or keyword is changed individually
// get a Paint of their own.
std::shared_ptr<engine::Material> Paint(Color c) {
    return std::make_shared<engine::Material>(c);
}

// The position is in world space even when the parent is moved or turned, because it is set after
// parenting and not through SetLocalPosition.
GameObject* Shape(const char* name, Transform* parent, Vector3 at,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(m));
    return o;
}

// A cheap hash for scattering scenery the same way every run.
float Hash(int i, int salt) {
    // Unsigned arithmetic wraps, so negative inputs are fine. The salt gives one index several
    // unrelated values, which is why each property of a prop uses its own number.
    unsigned x = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // The result runs from 0 to 0.9999 and never reaches 1, so multiplying by a size and
    // truncating stays inside it: 0.9999 * 1024 gives column 1023.
    return static_cast<float>(x % 10000u) / 10000.0f;
}

// A sky painted as longitude and latitude (v = 1 at the zenith): a gradient from the zenith to
// the horizon, a band below it, and for a night sky stars and a moon where the side camera
// looks (u ≈ 0.25).
struct SkyPaint {
    Color zenith, horizon, below;
    bool night = false;
    Color moon = Color::white();
};

std::shared_ptr<engine::Texture2D> SkyTexture(const SkyPaint& p) {
    // A night sky needs texels small enough for its stars to stay points.
    const int w = p.night ? 1024 : 64, h = p.night ? 512 : 256;
    // By day the colour depends on the row alone, so a narrow texture loses nothing; only the
    // stars and moon need the columns.
    auto t = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        const float v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            Color c;
            if (v >= 0.5f) {
                // An exponent below 1 makes the horizon colour give way quickly: a tenth of the
                // way up, 0.1 to the power 0.3 is about 0.5, already half the zenith colour.
                const float k = std::pow((v - 0.5f) * 2, 0.3f);
                c = Color::Lerp(p.horizon, p.zenith, k);
            } else {
                // The fourth power keeps the lower colour nearly pure until close to the horizon:
                // at v = 0.25 only about 6% of the horizon colour is mixed in, at v = 0.45 about
                // 66%.
                c = Color::Lerp(p.below, p.horizon, std::pow(v * 2, 4.0f));
            }
            t->SetPixel(x, y, c);
        }
    }
    if (p.night) {
        for (int i = 0; i < 2500; ++i) {
            const int x = static_cast<int>(Hash(i, 1) * w);
            // Keeps stars above the horizon and inside the texture: with h = 512 the rows run from
            // 258 to 510.
            const int y = h / 2 + 2 + static_cast<int>(Hash(i, 2) * (h / 2 - 3));
            const float b = 0.45f + 0.55f * Hash(i, 3);
            t->SetPixel(x, y, Color(b, b, b * 1.05f));
        }
        // Painted after the stars so that it covers them. On the 1024 by 512 texture the disc is
        // centred near column 215, row 292, about 12.6 degrees above the horizon, and its
        // outermost texel ring is dimmed to 85% to soften the edge.
        const float mu = 0.21f * w, mv = 0.57f * h, r = 9.0f;
        for (int y = static_cast<int>(mv - r - 1); y <= mv + r + 1; ++y)
            for (int x = static_cast<int>(mu - r - 1); x <= mu + r + 1; ++x) {
                const float dx = x - mu, dy = y - mv, d = std::sqrt(dx * dx + dy * dy);
                if (d <= r) t->SetPixel(x, y, p.moon * (d > r - 1 ? 0.85f : 1.0f));
            }
    }
    return t;
}

std::shared_ptr<engine::Material> SkyMaterial(const SkyPaint& p) {
    // White leaves the painted colours unchanged, and lighting and fog are off so that neither
    // tints the sky. It is double sided because the camera looks at the sphere from inside.
    auto m = std::make_shared<engine::Material>(Color::white(), "sky");
    m->mainTexture = SkyTexture(p);
    m->lit = false;
    m->fog = false;
    m->doubleSided = true;
    return m;
}

// The sky dome: a sphere round the camera, drawn behind everything.
engine::MeshRenderer* SkyDome(Transform* camera, GameObject* root) {
    // Being a child of the camera at local zero, the dome moves along with it; without a camera it
    // stays at the root. It starts with no material: each builder passes the renderer and its sky
    // materials to a ChangeSkyBoxManager.
    GameObject* dome = GameObject::Create("sky dome", camera ? camera : root->transform());
    dome->transform()->SetLocalPosition({0, 0, 0});
    return dome->AddComponent<engine::MeshRenderer>(mb::Sphere(360, 48, 24), nullptr);
}

GameObject* Sun(GameObject* root, Color color, float intensity, float elevation,
                std::vector<Color> palette = {}) {
    GameObject* sun = GameObject::Create("sun", root->transform());
    // Shining from behind the camera's left, down at `elevation`.
    sun->transform()->SetRotation(Quaternion::Euler(elevation, 60, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = color;
    light->intensity = intensity;
    auto* colours = sun->AddComponent<ChangeDirectionLightColor>();
    colours->lightss = light;
    // Without a palette the list still holds the light's own colour, so it is never empty. The
    // city passes three colours, and its tube refers to the second by index.
    colours->colors = palette.empty() ? std::vector<Color>{color} : palette;
    return sun;
}

void Fog(Color c, float start, float end) {
    // These settings are global and do not belong to the root, so they stay in force when the
    // look's objects are gone. The desert builder does not call this.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(c);
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(end);
}

engine::ParticleSystem* Drift(GameObject* o, float rate, float life, float speed, float size,
                              Color color, float gravity, float radius, std::uint32_t seed) {
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->emissionRate = rate;
    // About rate * life particles are alive at once; the cap leaves 30% headroom plus ten. The
    // embers, at 14 a second for 4 seconds, need about 56 and get 82.
    p->maxParticles = static_cast<int>(rate * life * 1.3f) + 10;
    p->startLifetime = life;
    p->startSpeed = speed;
    p->startSpeedVariation = 0.4f;
    p->startSize = size;
    p->startSizeVariation = 0.4f;
    p->startColor = color;
    p->colorOverLifetime = true;
    // The end colour keeps the same red, green and blue with zero alpha, so particles fade out
    // without changing hue.
    p->endColor = Color(color.r, color.g, color.b, 0);
    p->gravityModifier = gravity;
    p->shapeRadius = radius;
    p->shapeAngle = 10;
    p->simulationSpace = engine::ParticleSimulationSpace::World;
    // Callers derive the seed from z, so neighbouring emitters differ while each repeats its own
    // pattern between runs.
    p->randomSeed = seed;
    return p;
}

void Desert(GameObject* root, int level, Transform* camera, float fromZ, float toZ) {
    const bool night = level == ChangeSkyBoxManager::kNightLevel;
    const SunLook sun = DesertSun(level);
    Sun(root, sun.color, sun.intensity, sun.elevation);
    RenderSettings::SetAmbientSkyColor(Color::FromBytes(170, 180, 200));
    RenderSettings::SetAmbientGroundColor(Color::FromBytes(150, 120, 90));
    RenderSettings::SetSkyGradient(Color::FromBytes(80, 140, 220), Color::FromBytes(245, 220, 175),
                                   Color::FromBytes(200, 165, 115));
    // Replaces the day gradient set just above, so it has to come after it.
    if (night)
        RenderSettings::SetSkyGradient(Color::FromBytes(8, 10, 30), Color::FromBytes(35, 40, 80),
                                       Color::FromBytes(20, 18, 30));
    auto* sky = root->AddComponent<ChangeSkyBoxManager>();
    sky->sky = SkyDome(camera, root);
    // Day sky first, night sky second. The other looks put one material in both slots, so their
    // sky is the same whichever entry is used.
    sky->tex = {SkyMaterial({Color::FromBytes(70, 130, 220), Color::FromBytes(240, 218, 180),
                             Color::FromBytes(205, 170, 125)}),
                SkyMaterial({Color::FromBytes(6, 8, 26), Color::FromBytes(38, 42, 86),
                             Color::FromBytes(18, 16, 28), true, Color::FromBytes(250, 245, 220)})};
    auto* air = root->AddComponent<FogAndGloomManager>();
    air->normalColor = Color::FromBytes(170, 180, 200);
    air->groundColor = Color::FromBytes(55, 65, 110);  // the night's moonlit ground light
    // The belt is centred on the middle of the stretch: from 0 to -400 it sits at z = -200.
    // Hanging it from the root makes it part of the look.
    if (night)
        BuildAsteroidBelt({160, 70, (fromZ + toZ) / 2}, 40, 90)
            ->transform()
            ->SetParent(root->transform());
    // Dunes far behind the track.
    auto dune = Paint(night ? Color::FromBytes(90, 80, 90) : Color::FromBytes(225, 190, 130));
    // The end is exclusive: from 0 to -200 this places five dunes, at 0, -45, -90, -135 and -180,
    // and none when fromZ is not above toZ. Scaling the height to 0.35 flattens each sphere into a
    // mound.
    for (float z = fromZ; z > toZ; z -= 45)
        Shape("dune", root->transform(), {70 + 20 * Hash(static_cast<int>(z), 4), -6, z},
              mb::Sphere(28 + 10 * Hash(static_cast<int>(z), 5), 12, 6), dune)
            ->transform()
            ->SetLocalScale({1, 0.35f, 1});
}

void Lava(GameObject* root, Transform* camera, float fromZ, float toZ) {
    Sun(root, Color::FromBytes(255, 150, 90), 0.8f, 25);
    RenderSettings::SetAmbientSkyColor(Color::FromBytes(120, 60, 50));
    RenderSettings::SetAmbientGroundColor(Color::FromBytes(160, 60, 20));
    RenderSettings::SetSkyGradient(Color::FromBytes(40, 15, 15), Color::FromBytes(170, 60, 25),
                                   Color::FromBytes(60, 20, 10));
    Fog(Color::FromBytes(150, 55, 25), 30, 170);  // the heat haze
    auto* sky = root->AddComponent<ChangeSkyBoxManager>();
    sky->sky = SkyDome(camera, root);
    auto smoulder = SkyMaterial(
        {Color::FromBytes(35, 12, 14), Color::FromBytes(190, 70, 30), Color::FromBytes(70, 20, 8)});
    // One material fills both slots, so this environment has no separate night sky.
    sky->tex = {smoulder, smoulder};
    auto rock = Paint(Color::FromBytes(60, 40, 38));
    for (float z = fromZ; z > toZ; z -= 9) {
        // The step's z becomes the hash index, so z = -27 gives 27 and the same pool, vent and
        // rock each time.
        const int i = static_cast<int>(-z);
        // Lava pools behind the track: the glow carries the colour (a bright base would wash
        // it out to white), with white-hot vents in the crust that breathe.
        const float px = 7 + 5 * Hash(i, 6);
        GameObject* pool =
            Shape("lava pool", root->transform(), {px, -0.2f, z},
                  mb::Box({6 + 4 * Hash(i, 7), 0.3f, 7}), Paint(Color::FromBytes(70, 14, 4)));
        pool->AddComponent<HDRColorChange>()->colorStart = Color(0.95f, 0.28f, 0.03f);
        // The vent is as thick as the pool but centred 0.18 higher, so its top shows above the
        // crust instead of lying in the same plane.
        GameObject* vent = Shape("vent", root->transform(), {px - 1, -0.02f, z + 1.5f},
                                 mb::Box({1.2f, 0.3f, 0.5f + 1.5f * Hash(i, 19)}),
                                 Paint(Color::FromBytes(255, 200, 90)));
        // The keyword is set on the material itself. That is harmless to other objects only
        // because this vent has its own Paint.
        vent->GetComponent<engine::MeshRenderer>()->sharedMaterial()->EnableKeyword("_EMISSION");
        vent->AddComponent<EmissionChange>()->TimeMultiplier = 0.3f + 0.2f * Hash(i, 8);
        // Rocks with glowing veins.
        GameObject* r = Shape("basalt", root->transform(), {14 + 8 * Hash(i, 9), 1, z - 4},
                              mb::Sphere(1.5f + 2 * Hash(i, 10), 7, 5), rock);
        r->transform()->SetRotation(Quaternion::Euler(20 * Hash(i, 11), 90 * Hash(i, 12), 0));
        // The offset is added in world space, so the vein starts on the track side of the rock
        // however the rock was turned; as its child it then moves with it.
        GameObject* vein =
            Shape("vein", r->transform(), r->transform()->position() + Vector3(-0.6f, 0.2f, 0),
                  mb::Box({0.2f, 1.8f, 0.25f}), Paint(Color::FromBytes(255, 120, 30)));
        vein->AddComponent<HDRColorChange>()->colorStart = Color(2.2f, 0.7f, 0.1f);
    }
    for (float z = fromZ - 10; z > toZ; z -= 40) {
        GameObject* embers = GameObject::Create("embers", root->transform());
        // Turning by -90 degrees about x points the emitter straight up, and Drift's slightly
        // negative gravity keeps the embers rising.
        embers->transform()->SetPositionAndRotation({8, 0, z}, Quaternion::Euler(-90, 0, 0));
        Drift(embers, 14, 4, 2.5f, 0.18f, Color(1, 0.55f, 0.15f, 1), -0.05f, 10,
              41 + static_cast<std::uint32_t>(-z));
    }
}

void Snow(GameObject* root, Transform* camera, float fromZ, float toZ) {
    Sun(root, Color::FromBytes(200, 220, 255), 0.9f, 35);
    RenderSettings::SetAmbientGroundColor(Color::FromBytes(170, 185, 210));
    RenderSettings::SetSkyGradient(Color::FromBytes(150, 170, 200), Color::FromBytes(225, 232, 240),
                                   Color::FromBytes(200, 210, 225));
    Fog(Color::FromBytes(215, 225, 238), 25, 150);
    auto* sky = root->AddComponent<ChangeSkyBoxManager>();
    sky->sky = SkyDome(camera, root);
    auto overcast = SkyMaterial({Color::FromBytes(140, 160, 195), Color::FromBytes(230, 236, 244),
                                 Color::FromBytes(205, 214, 228)});
    sky->tex = {overcast, overcast};
    GameObject* snowfall = GameObject::Create("snowfall", root->transform());
    for (float z = fromZ; z > toZ; z -= 30) {
        GameObject* cloud = GameObject::Create("snow cloud", snowfall->transform());
        // Each cloud sits in the middle of its 30-unit stretch, facing down: the first, from z =
        // 0, is at -15. The radius of 18 exceeds half the spacing, so neighbouring clouds overlap
        // and leave no gap along their centre line.
        cloud->transform()->SetPositionAndRotation({4, 18, z - 15}, Quaternion::Euler(90, 0, 0));
        auto* flakes = Drift(cloud, 70, 6, 2.5f, 0.16f, Color(1, 1, 1, 0.95f), 0.05f, 18,
                             51 + static_cast<std::uint32_t>(-z));
        // White on a pale sky: blended, not added.
        static std::shared_ptr<engine::Material> flake = [] {
            auto m = std::make_shared<engine::Material>(Color::white(), "snowflake");
            m->blendMode = engine::BlendMode::Transparent;
            m->lit = false;
            m->mainTexture = engine::DefaultMaterials::SoftDot();
            return m;
        }();
        // The material is a function static, built once and kept for the whole process. All
        // clouds, including those of a later snow look, share it, so a change to it would show in
        // each of them.
        flakes->material = flake;
    }
    snowfall->SetActive(false);  // the air manager lets it snow
    auto* air = root->AddComponent<FogAndGloomManager>();
    air->isSnow = true;
    air->normalColor = Color::FromBytes(185, 200, 230);  // the cold light
    air->groundColor = Color::FromBytes(60, 70, 110);
    air->snowObject = snowfall;
    auto trunk = Paint(Color::FromBytes(90, 65, 45)), needles = Paint(Color::FromBytes(40, 90, 70));
    auto drift = Paint(Color::FromBytes(240, 245, 252));
    for (float z = fromZ; z > toZ; z -= 11) {
        const int i = static_cast<int>(-z);
        const float x = 9 + 12 * Hash(i, 13);
        Shape("trunk", root->transform(), {x, 1, z}, mb::Cylinder(0.25f, 2, 6), trunk);
        // Three shrinking layers make the tree: sizes 1.9, 1.4 and 0.9 at heights 2.3, 3.6 and
        // 4.9. The low segment counts keep them cheap and faceted.
        for (int k = 0; k < 3; ++k)
            Shape("pine", root->transform(), {x, 2.3f + 1.3f * k, z},
                  mb::Sphere(1.9f - 0.5f * k, 7, 2), needles)
                ->transform()
                ->SetLocalScale({1, 0.8f, 1});
        // Set 5 units further out and 5 further along, so the drift lies roughly between this tree
        // and the next, 11 units on.
        Shape("drift", root->transform(), {x + 5, -0.4f, z - 5},
              mb::Sphere(3 + 2 * Hash(i, 14), 10, 5), drift)
            ->transform()
            ->SetLocalScale({1, 0.4f, 1});
    }
}

void City(GameObject* root, Transform* camera, float fromZ, float toZ) {
    // Keeps the light's object because the tube further down needs its ChangeDirectionLightColor.
    GameObject* moon = Sun(root, Color::FromBytes(150, 170, 255), 0.45f, 40,
                           {Color::FromBytes(150, 170, 255), Color::FromBytes(255, 90, 200),
                            Color::FromBytes(90, 255, 220)});
    RenderSettings::SetAmbientSkyColor(Color::FromBytes(60, 70, 110));
    RenderSettings::SetAmbientGroundColor(Color::FromBytes(70, 50, 60));
    RenderSettings::SetSkyGradient(Color::FromBytes(10, 12, 35), Color::FromBytes(70, 50, 80),
                                   Color::FromBytes(20, 18, 30));
    Fog(Color::FromBytes(40, 38, 65), 40, 220);
    auto* sky = root->AddComponent<ChangeSkyBoxManager>();
    sky->sky = SkyDome(camera, root);
    auto night = SkyMaterial({Color::FromBytes(8, 10, 30), Color::FromBytes(95, 60, 80),
                              Color::FromBytes(25, 20, 35), true, Color::FromBytes(230, 230, 255)});
    sky->tex = {night, night};
    // Components above 1 are deliberate: they are HDR glow values for HDRColorChange, not surface
    // colours.
    const Color windows[] = {Color(1.6f, 1.3f, 0.6f), Color(0.6f, 1.0f, 1.6f),
                             Color(1.5f, 0.5f, 1.2f)};
    std::vector<engine::Ref<GameObject>> signs;
    const Color walls[] = {Color::FromBytes(45, 45, 60), Color::FromBytes(60, 50, 55),
                           Color::FromBytes(35, 45, 55)};
    for (float z = fromZ; z > toZ; z -= 14) {
        // The walk has to stay at or below z = 0, since this number modulo 3 indexes the colour
        // arrays and must not be negative.
        const int i = static_cast<int>(-z);
        const float height = 12 + 30 * Hash(i, 15), width = 8 + 5 * Hash(i, 16);
        const float x = 16 + 10 * Hash(i, 17);
        // Centring at height / 2 - 1 sinks the base one unit below zero, so no gap shows under the
        // tower; its top ends at height - 1.
        Shape("tower", root->transform(), {x, height / 2 - 1, z}, mb::Box({8, height, width}),
              Paint(walls[i % 3]));
        // A row every 3 units, stopping short of the roof: a tower of height 20 gets six, at 2, 5,
        // 8, 11, 14 and 17.
        for (float y = 2; y < height - 2; y += 3) {
            // The tower is 8 wide, so its track-side face is at x - 4. A strip 0.05 thick centred
            // at x - 4.05 stands just clear of it and does not flicker against the wall.
            GameObject* row =
                Shape("windows", root->transform(), {x - 4.05f, y, z},
                      mb::Box({0.05f, 1.1f, width - 1.5f}), Paint(Color::FromBytes(255, 240, 200)));
            // The colour depends on both tower and row: index 14 at y = 5 gives 19 % 3 = 1, the
            // blue entry, dimmed to between 60% and 100%.
            row->AddComponent<HDRColorChange>()->colorStart =
                windows[(i + static_cast<int>(y)) % 3] *
                (0.6f + 0.4f * Hash(i, static_cast<int>(y)));
        }
        // The index grows by 14 a step, which leaves remainder 2, so this holds for every third
        // tower: from 0 the indices 0, 14, 28, 42 give signs at 0 and 42.
        if (i % 3 == 0) {
            GameObject* sign =
                Shape("neon sign", root->transform(), {x - 4.3f, 6 + 4 * Hash(i, 18), z},
                      mb::Box({0.15f, 1.4f, 5}), Paint(Color::FromBytes(255, 60, 160)));
            sign->GetComponent<engine::MeshRenderer>()->sharedMaterial()->EnableKeyword(
                "_EMISSION");
            sign->AddComponent<EmissionChange>()->TimeMultiplier = 1.2f;
            sign->SetActive(false);  // the city's manager lights them
            signs.push_back(sign);
        }
        // Street lights along the road.
        Shape("lamp post", root->transform(), {3.2f, 2.5f, z}, mb::Box({0.15f, 5, 0.15f}),
              Paint(Color::FromBytes(50, 50, 55)));
        // Centred 0.4 nearer the road than the post and level with its top, so the lamp hangs over
        // towards the riders.
        Shape("lamp", root->transform(), {2.8f, 5, z}, mb::Box({0.9f, 0.15f, 0.4f}),
              Paint(Color::FromBytes(255, 220, 150)))
            ->AddComponent<HDRColorChange>()
            ->colorStart = Color(2, 1.6f, 0.9f);
    }
    // The length is passed as a positive number, hence fromZ - toZ for a stretch that runs
    // downwards.
    BuildRain({0, 0, fromZ}, fromZ - toZ)->transform()->SetParent(root->transform());
    BuildLightning({0, 0, fromZ}, fromZ - toZ)->transform()->SetParent(root->transform());
    // A glass tube over the road a little way along: see-through once the rider is in it, where
    // the light turns magenta.
    const float tubeZ = fromZ - 60;
    // The box is centred 15 past tubeZ and is 30 long, so it begins exactly at tubeZ: with fromZ =
    // 0 it covers z from -60 to -90.
    GameObject* tube =
        Shape("tube", root->transform(), {0, 2.5f, tubeZ - 15},
              mb::Box({kTrackWidth + 1.6f, 5.4f, 30}), Paint(Color::FromBytes(70, 80, 110)));
    auto glass = std::make_shared<engine::Material>(Color(0.55f, 0.85f, 1.0f, 0.25f), "glass");
    glass->blendMode = engine::BlendMode::Transparent;
    glass->doubleSided = true;
    GameObject* inside = GameObject::Create("tube inside", root->transform());
    // The trigger is 2 long and centred 1 past the mouth, so it fills only the first 2 units of
    // the tube. Both components that react to the rider share this object.
    inside->transform()->SetPosition({0, 2, tubeZ - 1});
    auto* box = inside->AddComponent<engine::BoxCollider>();
    box->SetSize({kTrackWidth + 1, 4, 2});
    box->SetIsTrigger(true);
    auto* t = inside->AddComponent<tubeTranaparent>();
    t->meshRenderer = tube->GetComponent<engine::MeshRenderer>();
    t->transparentMaterial = glass;
    auto* neon = inside->AddComponent<spaceLightEffect>();
    neon->lightObject = moon->GetComponent<ChangeDirectionLightColor>();
    // Index 1 is the second entry of the palette given to Sun above, the magenta one.
    neon->lightNumb = 1;
    neon->lightIntensity = 0.8f;
    // Billboards that turn on their poles; the city's machines run fast.
    for (float z = fromZ - 30; z > toZ; z -= 120) {
        GameObject* board = Shape("billboard", root->transform(), {10, 9, z}, mb::Box({0.3f, 3, 6}),
                                  Paint(Color::FromBytes(250, 200, 60)));
        board->AddComponent<SpaceRotation>()->isYAxisMovement = 0.6f;
    }
    // Assigned after the loop has collected the signs, which were all left inactive there.
    root->AddComponent<SciFiEnvironmentManager>()->levelObjects1 = signs;
}

}  // namespace

SunLook DesertSun(int level) {
    // Tested before the cycle, so the night level ignores its own remainder.
    if (level == ChangeSkyBoxManager::kNightLevel)
        return {Color::FromBytes(140, 160, 230), 0.35f, 45};  // moonlight
    // Morning, noon, afternoon and evening light round the twenty levels.
    switch (level % 4) {
        // The remainder picks colour, intensity and elevation together: level 6 gives 2, a sun at
        // 26 degrees with intensity 1.0. Levels 1, 2, 3 and 4 go 38, 26, 16 and then back up to
        // 50.
        case 0:
            return {Color::FromBytes(255, 244, 225), 1.1f, 50};
        case 1:
            return {Color::FromBytes(255, 236, 205), 1.05f, 38};
        case 2:
            return {Color::FromBytes(255, 222, 180), 1.0f, 26};
        default:
            return {Color::FromBytes(255, 200, 150), 0.95f, 16};
    }
}

// The caller receives the root, from which everything built here hangs except the sky dome when a
// camera is given; that belongs to the camera.
GameObject* BuildEnvironmentLook(Environment environment, int level, Transform* camera, float fromZ,
                                 float toZ) {
    static const char* names[] = {"desert look", "lava look", "snow look", "city look"};
    // The enum's value indexes the names, so their order must follow the enum's numbering, and a
    // new environment needs both a name and a case below.
    GameObject* root = GameObject::Create(names[static_cast<int>(environment)]);
    switch (environment) {
        case Environment::Desert:
            Desert(root, level, camera, fromZ, toZ);
            break;
        case Environment::Lava:
            Lava(root, camera, fromZ, toZ);
            break;
        case Environment::Snow:
            Snow(root, camera, fromZ, toZ);
            break;
        case Environment::City:
            City(root, camera, fromZ, toZ);
            break;
    }
    return root;
}

}  // namespace game::props
