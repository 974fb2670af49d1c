// One physics frame of a race-sized scene: two bikes (body, forks, wheels, a jointed rider:
// 32 dynamic bodies, 38 joints), 300 static colliders, 100 trigger volumes, and four wheel
// sphere casts per step. Reports the median frame time over repetitions and the heap
// allocations per step once warm: this binary counts every malloc of the process (operator new,
// Bullet's allocator and the libraries all end there).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {
// Counts calls to malloc, calloc and realloc across the whole process. It is constant-initialized,
// so allocations made by the constructors of other globals, before main, already find it ready.
// Relaxed order is enough because only the total is read and no other data is published through
// it.
std::atomic<long> g_allocations{0};
}  // namespace

// The C allocator, counted, for this binary only (glibc's own entry points do the work). The
// address sanitizer owns malloc itself, so sanitizer builds do not count (the counter reads -1).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounting = false;
#else
constexpr bool kCounting = true;
extern "C" {
// glibc exports these names but no public header declares them. Calling them directly keeps the
// wrappers below from calling themselves.
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    // Counts one per call, even if the block shrinks or grows in place, so a buffer that keeps
    // growing shows up in the figure.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
// Not counted, so the total only rises and a difference of two readings is the number of
// allocations between them. It must exist beside the others so that blocks go back to the
// allocator that made them.
void free(void* p) {
    __libc_free(p);
}
}
#endif

namespace {

using namespace engine;

// Seconds passed to each Frame call. The figures are divided by the clock's count of fixed steps,
// so they do not rely on one frame being exactly one step.
constexpr float kStep = 0.02f;

// Positions are scene coordinates for children too, not offsets from the parent: a fork is given
// {x, 1.2, -5.8} under a bike at {x, 1.5, -5}.
GameObject* Part(const char* name, Transform* parent, Vector3 position) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(position);
    return o;
}

Rigidbody* Body(GameObject* o, float mass, int layer) {
    o->SetLayer(layer);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

// The collider is added before the body. Each limb weighs 4 and has the same radius; only its
// length varies, and the joint anchors below are placed at half that length.
GameObject* Limb(const char* name, Transform* parent, Vector3 position, float length, int layer) {
    GameObject* o = Part(name, parent, position);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(0.08f);
    c->SetHeight(length);
    Body(o, 4.0f, layer);
    return o;
}

// Every caller gives o its Rigidbody first. One object may be joined more than once, as the
// forearm and shin are, so each call adds a new joint rather than reusing one.
template <class J>
J* Join(GameObject* o, Rigidbody* to, Vector3 anchor) {
    auto* j = o->AddComponent<J>();
    j->SetConnectedBody(to);
    j->SetAnchor(anchor);
    return j;
}

// Drives a bike forward along -Z and probes the ground under both wheels, as the wheel
// suspension does (one sphere cast per wheel per step).
class BikeDriver final : public Behaviour {
  public:
    // BuildBike fills these in after adding the component. FixedUpdate uses the body and both
    // wheels without a null check, so they must be set before the first step.
    Rigidbody* body = nullptr;
    Transform* wheels[2] = {nullptr, nullptr};
    std::uint32_t groundMask = 0;
    // Never reset, not even at a respawn; the benchmark subtracts an earlier reading.
    int hits = 0;

    void FixedUpdate() override {
        for (Transform* w : wheels) {
            RaycastHit hit;
            // The cast starts 0.35 above the wheel centre. With the wheel at its initial height of
            // 0.9, the sphere starts at 1.25 and touches the slab top at y = 0 after travelling
            // 0.9, which is within the reach of 1.2.
            if (Physics::SphereCast(w->position() + Vector3::up() * 0.35f, 0.35f, Vector3::down(),
                                    hit, 1.2f, groundMask)) {
                ++hits;
                // The push goes to the main body at the contact point, not to the wheel, so a hit
                // under one wheel only also pitches the bike.
                body->AddForceAtPosition(hit.normal * 900.0f, hit.point);
            }
        }
        // Forward is -Z, so the bike is pushed until it moves at 10 or more in that direction,
        // then coasts.
        if (body->velocity().z > -10.0f) body->AddForce({0, 0, -1500.0f});
        // Back to the start at the end of the track, as a respawn does.
        if (body->position().z < -270.0f || body->position().y < -20.0f) {
            // The last slab ends at z = -299.4, so the limit of -270 turns the bike round while
            // there is still track below it; the height test catches a fall. X is kept, so each
            // bike stays in its lane. Speeds are cleared too, or the body would carry its old
            // motion into the new start.
            body->SetPosition({body->position().x, 1.5f, -5.0f});
            body->SetRotation(Quaternion::identity());
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    }
};

class VolumeCounter final : public Behaviour {
  public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// Builds one bike at lane x. The main body comes first because the forks, seat, hands and feet all
// join to it. Each bike has 16 bodies (main, 2 forks, 2 wheels, hip, spine, head, 8 limb parts)
// and 19 joints (4 for forks and wheels, 3 for hip, spine and head, 6 per side). The returned
// driver belongs to the bike object.
BikeDriver* BuildBike(float x, int bikeLayer, int riderLayer, std::uint32_t groundMask) {
    GameObject* bike = Part("bike", nullptr, {x, 1.5f, -5.0f});
    Rigidbody* body = Body(bike, 120.0f, bikeLayer);
    // Leaves movement in Y and Z and pitch about X, so the bike can neither leave its lane nor tip
    // over sideways.
    body->SetConstraints(RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezeRotationY |
                         RigidbodyConstraints::FreezeRotationZ);
    // Three boxes 0.5 long, centred 0.5 apart, form one hull from -0.75 to 0.75. They get no
    // Rigidbody of their own, unlike the forks and wheels.
    for (float z : {-0.5f, 0.0f, 0.5f}) {
        GameObject* shell = Part("shell", bike->transform(), {x, 1.5f, -5.0f + z});
        shell->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.5f});
        shell->SetLayer(bikeLayer);
    }
    auto* driver = bike->AddComponent<BikeDriver>();
    driver->body = body;
    driver->groundMask = groundMask;
    int wheel = 0;
    // Since forward is -Z, the negative offset is the front, which becomes wheels[0]; the rear
    // becomes wheels[1].
    for (float z : {-0.8f, 0.8f}) {
        GameObject* fork = Part("fork", bike->transform(), {x, 1.2f, -5.0f + z});
        fork->AddComponent<BoxCollider>()->SetSize({0.1f, 0.4f, 0.1f});
        Rigidbody* forkBody = Body(fork, 8.0f, bikeLayer);
        auto* suspension = Join<ConfigurableJoint>(fork, body, Vector3::zero());
        // The fork may only slide along Y, within the limit of 0.15 and against the drive; every
        // other axis is locked.
        suspension->SetXMotion(ConfigurableJointMotion::Locked);
        suspension->SetZMotion(ConfigurableJointMotion::Locked);
        suspension->SetYMotion(ConfigurableJointMotion::Limited);
        suspension->SetLinearLimit({0.15f});
        suspension->SetYDrive({8000, 400});
        suspension->SetAngularXMotion(ConfigurableJointMotion::Locked);
        suspension->SetAngularYMotion(ConfigurableJointMotion::Locked);
        suspension->SetAngularZMotion(ConfigurableJointMotion::Locked);
        GameObject* w =
            Part(z < 0 ? "front wheel" : "rear wheel", bike->transform(), {x, 0.9f, -5.0f + z});
        w->AddComponent<SphereCollider>()->SetRadius(0.35f);
        Body(w, 10.0f, bikeLayer);
        // Joined to the fork, not the main body, so that wheel loads pass through the suspension.
        Join<HingeJoint>(w, forkBody, Vector3::zero());
        driver->wheels[wheel++] = w->transform();
    }
    // The rider: hip on a sprung hinge, spine on a drive, head, arms and legs.
    GameObject* hip = Limb("hip", bike->transform(), {x, 2.2f, -5.0f}, 0.4f, riderLayer);
    auto* seat = Join<HingeJoint>(hip, body, {0, -0.2f, 0});
    seat->SetUseSpring(true);
    seat->SetSpring({500, 12, 0});
    GameObject* spine = Limb("spine", hip->transform(), {x, 2.6f, -5.0f}, 0.4f, riderLayer);
    auto* back = Join<ConfigurableJoint>(spine, hip->GetComponent<Rigidbody>(), {0, -0.2f, 0});
    back->SetXMotion(ConfigurableJointMotion::Locked);
    back->SetYMotion(ConfigurableJointMotion::Locked);
    back->SetZMotion(ConfigurableJointMotion::Locked);
    // The angular motions are not locked here, so these drives are what hold the spine against
    // bending.
    back->SetAngularXDrive({300, 10});
    back->SetAngularYZDrive({300, 10});
    GameObject* head = Limb("head", spine->transform(), {x, 2.95f, -5.0f}, 0.2f, riderLayer);
    Join<FixedJoint>(head, spine->GetComponent<Rigidbody>(), {0, -0.1f, 0});
    for (float side : {-0.2f, 0.2f}) {
        GameObject* upper =
            Limb("arm", spine->transform(), {x + side, 2.6f, -5.3f}, 0.3f, riderLayer);
        Join<HingeJoint>(upper, spine->GetComponent<Rigidbody>(), {0, 0.15f, 0});
        GameObject* lower =
            Limb("forearm", upper->transform(), {x + side, 2.3f, -5.5f}, 0.3f, riderLayer);
        Join<HingeJoint>(lower, upper->GetComponent<Rigidbody>(), {0, 0.15f, 0});
        // A second joint on the forearm, at its other end. It closes a loop from the main body
        // through hip, spine and arm back to the main body, which is harder for the solver than a
        // plain chain.
        Join<HingeJoint>(lower, body, {0, -0.15f, 0});  // hand on the grip
        GameObject* thigh =
            Limb("thigh", hip->transform(), {x + side, 1.9f, -5.1f}, 0.4f, riderLayer);
        Join<HingeJoint>(thigh, hip->GetComponent<Rigidbody>(), {0, 0.2f, 0});
        GameObject* shin =
            Limb("shin", thigh->transform(), {x + side, 1.5f, -5.1f}, 0.4f, riderLayer);
        Join<HingeJoint>(shin, thigh->GetComponent<Rigidbody>(), {0, 0.2f, 0});
        Join<HingeJoint>(shin, body, {0, -0.2f, 0});  // foot on the peg
    }
    return driver;
}

// The vectors hold plain pointers to components and do not own them, so they are valid only as
// long as the objects in the world.
struct Scene {
    World world;
    PhysicsWorld physics;
    std::vector<VolumeCounter*> counters;
    std::vector<BikeDriver*> drivers;

    Scene() {
        // Done before any collider, body or joint is created.
        world.AddSubsystem(&physics);
        log::SetStderr(false);
        const int ground = LayerMask::NameToLayer("ground");
        const int bike = LayerMask::NameToLayer("Motorcycle");
        const int ragdoll = LayerMask::NameToLayer("Ragdoll");
        // The wheel and fork shapes overlap by design, so bike parts must not collide with each
        // other. Both bikes share the layer, so they also pass through one another.
        Physics::IgnoreLayerCollision(bike, ragdoll);
        Physics::IgnoreLayerCollision(bike, bike);
        const std::uint32_t groundMask = LayerMask::GetMask("ground").value;
        // Track: 250 slabs of 1.2 m along -Z, 50 mesh ramps beside them.
        for (int i = 0; i < 250; ++i) {
            // The spacing equals the slab length, so the edges meet, and the tops lie at y = 0.
            GameObject* slab = Part("slab", nullptr, {0, -0.5f, -1.2f * i});
            slab->AddComponent<BoxCollider>()->SetSize({6, 1, 1.2f});
            slab->SetLayer(ground);
        }
        // One quad as two triangles, rising 0.5 over 2 m along -Z. Placed at x = 8 the ramps span
        // 7 to 9, clear of the track's -3 to 3.
        const Vector3 v[] = {{-1, 0, 0}, {1, 0, 0}, {1, 0.5f, -2}, {-1, 0.5f, -2}};
        const std::uint32_t idx[] = {0, 2, 1, 0, 3, 2};
        for (int i = 0; i < 50; ++i) {
            GameObject* ramp = Part("ramp", nullptr, {8, 0, -6.0f * i});
            ramp->AddComponent<MeshCollider>()->SetMesh(v, idx);
            ramp->SetLayer(ground);
        }
        // 100 pick-up and checkpoint volumes over the track.
        for (int i = 0; i < 100; ++i) {
            // Four wide around x = 0 and 0.5 to 2.5 high, so both lanes, at -1 and 1, run through
            // every volume.
            GameObject* volume = Part("volume", nullptr, {0, 1.5f, -3.0f * i});
            auto* box = volume->AddComponent<BoxCollider>();
            box->SetSize({4, 2, 0.5f});
            box->SetIsTrigger(true);
            counters.push_back(volume->AddComponent<VolumeCounter>());
        }
        drivers.push_back(BuildBike(-1.0f, bike, ragdoll, groundMask));
        drivers.push_back(BuildBike(1.0f, bike, ragdoll, groundMask));
    }
    ~Scene() { log::SetStderr(true); }
};

void BM_PhysicsFrame(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < 300; ++i)
        scene->world.Frame(kStep);  // warm: pools and pairs grown
    auto tally = [&] {
        long n = 0;
        for (BikeDriver* d : scene->drivers)
            n += d->hits;
        for (VolumeCounter* v : scene->counters)
            n += v->enters;
        return n;
    };
    const long eventsBefore = tally();
    const long before = g_allocations.load();
    const std::uint64_t stepsBefore = scene->world.clock().fixedStepCount;
    for (auto _ : state)
        scene->world.Frame(kStep);
    const auto steps = scene->world.clock().fixedStepCount - stepsBefore;
    // Read before the counters are filled in, because adding entries to state.counters allocates
    // as well.
    const long allocations = g_allocations.load() - before;
    // Wheel hits plus volume entries: shows the scene is alive, not asleep.
    state.counters["events_per_step"] =
        steps ? static_cast<double>(tally() - eventsBefore) / static_cast<double>(steps) : 0.0;
    state.counters["bodies"] = scene->physics.bodyCount();
    state.counters["joints"] = scene->physics.jointCount();
    state.counters["colliders"] = scene->physics.colliderCount();
    state.counters["allocs_per_step"] =
        !kCounting ? -1.0
        : steps    ? static_cast<double>(allocations) / static_cast<double>(steps)
                   : 0.0;
    scene.reset();
}
// The function runs anew for each repetition, so each one builds and warms its own scene.
BENCHMARK(BM_PhysicsFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
