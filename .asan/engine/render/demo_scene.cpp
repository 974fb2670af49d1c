/*
 * Builds a showcase scene entirely in code: it resets the current environment settings, then
 * creates lights, shapes, particle emitters, a flag and a camera one after another. The texture
 * helpers paint pixels from simple arithmetic, and Shape does the shared work of creating an
 * object, placing it and giving it a mesh renderer. Materials are held by shared_ptr, so one crate
 * or rock material serves several objects. Once the scene runs, two small behaviours keep the ring
 * turning and bobbing.
 */
#include "engine/render/demo_scene.h"

#include <cmath>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/default_materials.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Turns its object steadily about world axes.
class DemoSpin : public Behaviour {
  public:
    explicit DemoSpin(Vector3 degreesPerSecond) : rate_(degreesPerSecond) {}
    // Scaling by the frame time keeps the speed independent of frame rate: 40 degrees per second
    // over a 0.02 s frame turns 0.8 degrees.
    void Update() override { transform()->Rotate(rate_ * Time::deltaTime(), true); }

  private:
    Vector3 rate_;
};

// Bobs its object up and down.
class DemoBob : public Behaviour {
  public:
    // The rest position is captured once, and Update offsets from it rather than from the current
    // position, so the bobbing cannot drift.
    void Start() override { base_ = transform()->localPosition(); }
    void Update() override {
        // A factor of 2 on the time gives one full bob about every 3.14 seconds. The ring, resting
        // at y 6.2, moves between 5.85 and 6.55.
        transform()->SetLocalPosition(base_ + Vector3(0, 0.35f * std::sin(Time::time() * 2.0f), 0));
    }

  private:
    Vector3 base_;
};

// Paints cells by cells squares on a 64 pixel texture. cells must lie between 1 and 64, as the
// square size is an integer quotient that is divided by in turn. With 4 cells each square is 16
// pixels, so pixel (20, 5) falls in square (1, 0), whose odd sum picks colour a.
std::shared_ptr<Texture2D> Checker(int cells, Color a, Color b) {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    const int cell = kSize / cells;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Stripes(Color base, Color line) {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The side lines cover columns 0 to 2 and 29 to 31.
            const bool edge = x < 3 || x >= kSize - 3;
            // The centre line is 4 pixels wide and on for 8 rows out of 16, which gives two dashes
            // per texture repeat.
            const bool dash = (x >= 14 && x < 18) && (y % 16) < 8;
            t->SetPixel(x, y, edge || dash ? line : base);
        }
    t->Apply();
    return t;
}

// Squares of 8 pixels on a 48 by 32 texture make 6 by 4 checks.
std::shared_ptr<Texture2D> Flag() {
    constexpr int kW = 48, kH = 32;
    auto t = std::make_shared<Texture2D>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            t->SetPixel(x, y, dark ? Color(0.08f, 0.08f, 0.1f) : Color(0.97f, 0.97f, 0.95f));
        }
    t->Apply();
    return t;
}

// Each call makes a new material with the remaining settings at their defaults (lit, opaque,
// fogged), so a caller can adjust the result without touching other objects.
std::shared_ptr<Material> Flat(Color c, const char* name) {
    return std::make_shared<Material>(c, name);
}

// The mesh and material pointers are taken by value and moved into the renderer. A caller that
// passes a named material keeps its own reference and can use it for the next shape. The object is
// returned so that behaviours can be added to it.
GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  Vector3 position, Vector3 euler = Vector3::zero(),
                  Vector3 scale = Vector3::one()) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->transform()->SetEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

}  // namespace

void BuildRenderDemo() {
    Environment& env = RenderSettings::current();
    // Assigning a fresh Environment drops whatever an earlier scene set, such as a skybox or
    // another fog mode. Settings not listed below therefore have their defaults, including linear
    // fog.
    env = Environment{};
    env.fog = true;
    // With linear fog a surface is clear up to depth 45, half fogged at 117.5 and fully fogged
    // from 190.
    env.fogStartDistance = 45.0f;
    env.fogEndDistance = 190.0f;
    env.fogColor = Color(0.86f, 0.87f, 0.86f);
    // The horizon shares the fog colour so that fogged ground blends into the sky behind it.
    env.skyHorizonColor = env.fogColor;
    env.skyTopColor = Color(0.24f, 0.48f, 0.88f);
    env.ambientSkyColor = Color(0.50f, 0.56f, 0.68f);
    env.ambientGroundColor = Color(0.36f, 0.31f, 0.27f);

    GameObject* sun = GameObject::Create("Sun");
    // A directional light shines along its forward axis, so only the rotation is set.
    sun->transform()->SetEulerAngles({48, 60, 0});
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.85f);
    light->intensity = 0.85f;

    // Ground: sand in big soft squares.
    auto sand = Flat(Color(0.88f, 0.74f, 0.52f), "Sand");
    sand->mainTexture = Checker(2, Color(1, 1, 1), Color(0.95f, 0.95f, 0.95f));
    sand->mainTextureScale = Vector2(25, 25);
    Shape("Ground", MeshBuilders::Box({400, 1, 400}), sand, {0, -0.5f, -40});

    // A track piece running towards -Z: a run-up, a kicker, a table top and a landing.
    auto trackMat = Flat(Color(0.86f, 0.47f, 0.26f), "Track");
    // The texture is multiplied by the material colour, so white leaves the track colour as it is
    // and the cream lines tint it.
    trackMat->mainTexture = Stripes(Color(1, 1, 1), Color(0.96f, 0.90f, 0.80f));
    trackMat->mainTextureScale = Vector2(1, 0.25f);
    // Each point is a position along Z and a height, listed in the direction of travel. The track
    // climbs from 0.6 at z 6 to 3.2 at z -1, stays level to z -7, falls back to 0.6 at z -20 and
    // ends with a small bump peaking at z -24.
    const std::vector<Vector2> profile = {{14, 0.6f},  {6, 0.6f},   {2, 1.6f},   {0, 2.6f},
                                          {-1, 3.2f},  {-7, 3.2f},  {-11, 1.8f}, {-15, 0.9f},
                                          {-20, 0.6f}, {-24, 1.4f}, {-27, 0.6f}, {-34, 0.6f}};
    Shape("Track", MeshBuilders::ExtrudeProfile(profile, 4.0f, 0.6f), trackMat, {0, 0, 0});

    // Props around the track.
    auto crate = Flat(Color(0.80f, 0.56f, 0.30f), "Crate");
    crate->mainTexture = Checker(4, Color(1, 1, 1), Color(0.86f, 0.86f, 0.86f));
    Shape("Crate", MeshBuilders::Box(), crate, {3.8f, 0.75f, 8}, {0, 20, 0}, {1.5f, 1.5f, 1.5f});
    Shape("Crate", MeshBuilders::Box(), crate, {3.4f, 0.5f, 5.8f}, {0, -10, 0});
    Shape("Crate", MeshBuilders::Box(), crate, {3.7f, 2.0f, 7.9f}, {0, 35, 0});
    Shape("Barrel", MeshBuilders::Cylinder(0.5f, 1.2f, 10),
          Flat(Color(0.86f, 0.18f, 0.16f), "Barrel"), {3.4f, 0.6f, -13});
    Shape("Barrel", MeshBuilders::Cylinder(0.5f, 1.2f, 10),
          Flat(Color(0.20f, 0.46f, 0.88f), "Barrel"), {4.6f, 0.6f, -14});
    Shape("Ball", MeshBuilders::Sphere(1.0f, 14, 9), Flat(Color(0.22f, 0.55f, 0.95f), "Ball"),
          {6, 1.0f, -22});
    Shape("Post", MeshBuilders::Capsule(0.35f, 3.0f, 10, 3),
          Flat(Color(0.30f, 0.78f, 0.38f), "Post"), {3, 1.5f, -20});
    Shape("Post", MeshBuilders::Capsule(0.35f, 3.0f, 10, 3),
          Flat(Color(0.30f, 0.78f, 0.38f), "Post"), {-3, 1.5f, -20});
    Shape("Kicker", MeshBuilders::Wedge({3, 1.2f, 3}), Flat(Color(0.62f, 0.42f, 0.85f), "Kicker"),
          {0, 1.2f, -30.5f});
    // Mesas and boulders far behind the track, fading into the haze.
    auto mesa = Flat(Color(0.80f, 0.46f, 0.32f), "Mesa");
    // Each row holds x, z, width, height and depth. The first becomes a 30 by 14 by 44 box at
    // (110, 7, -70): half the height lifts it onto the ground, and 0.7 times x gives a yaw of 77
    // degrees just to vary the angles.
    const float mesas[][5] = {{110, -70, 30, 14, 44},
                              {130, 0, 40, 20, 40},
                              {100, 55, 26, 10, 34},
                              {150, -120, 50, 26, 60},
                              {90, 110, 22, 9, 30}};
    for (const auto& m : mesas)
        Shape("Mesa", MeshBuilders::Box(), mesa, {m[0], m[3] * 0.5f, m[1]}, {0, m[0] * 0.7f, 0},
              {m[2], m[3], m[4]});
    auto rock = Flat(Color(0.74f, 0.58f, 0.42f), "Rock");
    // Size and distance cycle in threes while z steps back by 13, from 30 to -61. For i = 4 the
    // radius is 1.8, x is 17, z is -22 and the yaw is 160 degrees.
    for (int i = 0; i < 8; ++i) {
        const float z = 30.0f - static_cast<float>(i) * 13.0f;
        Shape("Rock", MeshBuilders::Sphere(1.2f + static_cast<float>(i % 3) * 0.6f, 7, 5), rock,
              {12.0f + static_cast<float>(i % 3) * 5, 0.3f, z},
              {0, static_cast<float>(i) * 40.0f, 0}, {1.4f, 0.8f, 1.1f});
    }

    // The glowing checkpoint ring over the table top.
    auto glow = Flat(Color(1.0f, 0.80f, 0.15f), "Ring");
    // The emission colour has no effect until this keyword is on.
    glow->EnableKeyword("_EMISSION");
    glow->SetColor("_EmissionColor", Color(0.45f, 0.30f, 0.0f));
    // The ring hangs midway along the table top, which spans z -1 to -7, and 3 units above its
    // surface.
    GameObject* ring =
        Shape("Ring", MeshBuilders::Torus(2.2f, 0.28f, 24, 8), glow, {0, 6.2f, -4}, {0, 0, 90});
    ring->AddComponent<DemoSpin>(Vector3(0, 40, 0));
    ring->AddComponent<DemoBob>();

    // Sparks off the ring and smoke drifting from the barrels.
    GameObject* sparks = GameObject::Create("Sparks");
    // The emitter is a separate object at the ring's rest position, so it neither spins nor bobs
    // with the ring.
    sparks->transform()->SetPosition({0, 6.2f, -4});
    sparks->transform()->SetEulerAngles({-90, 0, 0});
    ParticleSystem* spark = sparks->AddComponent<ParticleSystem>();
    auto sparkMat = std::make_shared<Material>(Color::white(), "Spark");
    sparkMat->lit = false;
    sparkMat->blendMode = BlendMode::Transparent;
    sparkMat->doubleSided = true;
    sparkMat->mainTexture = DefaultMaterials::SoftDot();
    spark->material = sparkMat;
    spark->startColor = Color(1.0f, 0.45f, 0.08f);
    spark->startSpeed = 6;
    spark->startSpeedVariation = 0.5f;
    spark->startLifetime = 1.4f;
    spark->startLifetimeVariation = 0.4f;
    spark->startSize = 0.5f;
    spark->startSizeVariation = 0.5f;
    spark->gravityModifier = 0.8f;
    spark->emissionRate = 60;
    spark->shape = ParticleShape::Cone;
    spark->shapeAngle = 35;
    spark->shapeRadius = 0.4f;
    spark->simulationSpace = ParticleSimulationSpace::World;
    spark->colorOverLifetime = true;
    spark->endColor = Color(1.0f, 0.3f, 0.1f, 0.0f);
    spark->endSizeMultiplier = 0.3f;

    GameObject* smokeObject = GameObject::Create("Smoke");
    // This is the midpoint between the two barrels, just above their tops.
    smokeObject->transform()->SetPosition({4.0f, 1.3f, -13.5f});
    smokeObject->transform()->SetEulerAngles({-90, 0, 0});
    ParticleSystem* smoke = smokeObject->AddComponent<ParticleSystem>();
    auto smokeMat = std::make_shared<Material>(Color(1, 1, 1, 0.55f), "Smoke");
    smokeMat->lit = false;
    smokeMat->blendMode = BlendMode::Transparent;
    smokeMat->doubleSided = true;
    smokeMat->mainTexture = DefaultMaterials::SoftDot();
    smoke->material = smokeMat;
    smoke->startColor = Color(0.55f, 0.55f, 0.58f, 0.7f);
    smoke->startSpeed = 1.6f;
    smoke->startSpeedVariation = 0.4f;
    smoke->startLifetime = 3.5f;
    smoke->startLifetimeVariation = 0.3f;
    smoke->startSize = 0.8f;
    smoke->emissionRate = 8;
    smoke->shapeAngle = 12;
    smoke->drag = 0.3f;
    smoke->simulationSpace = ParticleSimulationSpace::World;
    smoke->colorOverLifetime = true;
    smoke->endColor = Color(1, 1, 1, 0);
    // Puffs grow from 0.8 to 2.4 while the end colour's zero alpha fades them out.
    smoke->endSizeMultiplier = 3.0f;

    // A chequered finish flag on a pole.
    Shape("FlagPole", MeshBuilders::Cylinder(0.08f, 5.0f, 8),
          Flat(Color(0.9f, 0.9f, 0.92f), "Pole"), {-2.4f, 2.5f, -33});
    GameObject* flag = GameObject::Create("Flag");
    // Turned by 90 degrees, the 2.1 wide flag runs along Z from -35.15 to -33.05, so its near edge
    // meets the pole at z -33. Its top, 4.3 plus 0.7, is level with the pole's at 5.
    flag->transform()->SetPosition({-2.4f, 4.3f, -34.1f});
    flag->transform()->SetEulerAngles({0, 90, 0});
    SpriteRenderer* sprite = flag->AddComponent<SpriteRenderer>();
    sprite->sprite = Flag();
    // The 3:2 size matches the 48 by 32 texture and keeps the checks square.
    sprite->size = Vector2(2.1f, 1.4f);

    // Side-on, as the game is seen: from -X across the Y-Z plane, so travel towards -Z runs
    // left to right.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({-21, 7.0f, -10});
    // The position has to be set first, because the viewing direction is worked out from it. Both
    // points share z -10, so the camera only tilts down, by about 10 degrees.
    cam->transform()->LookAt({0, 3.2f, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    // The far plane lies well beyond the fog's end at 190, so objects are fully fogged before they
    // are clipped.
    camera->farClipPlane = 400;
}

}  // namespace engine
