/*
 * Drives a scripted motorcycle made of a body and two wheel rigidbodies. Each physics step lifts
 * sunken wheels, applies drive and lean, then probes the ground, so the contact flags serve the
 * next step. Pitch is measured last, to cut the throttle and hold the limits. Update moves the
 * rider's hips and spine, LateUpdate removes the body's spin, and two coroutines run the engine
 * sound and the progress slider. Trigger volumes steer it by writing speed, the shared angle
 * limits and the end-point state; crashed stops everything but the slider.
 */
#include "game/opponents/motorcycle_controller_ai.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/loop_switch.h"
#include "game/level/new_game_play_panel.h"
#include "game/opponents/opponent_network.h"

namespace game {

using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Time;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// fmod keeps the sign of its input, so -45 stays -45 and only then becomes 315.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// The wheels turn about the track's side axis only, the way the body pitches.
constexpr RigidbodyConstraints kWheelFree = RigidbodyConstraints::FreezePositionX |
                                            RigidbodyConstraints::FreezeRotationY |
                                            RigidbodyConstraints::FreezeRotationZ;
constexpr RigidbodyConstraints kWheelLocked =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;

// How fast a wheel turns forwards (towards −Z), radians per second.
float ForwardSpin(const Rigidbody& wheel) {
    return -wheel.angularVelocity().x;
}

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

}  // namespace

// Searches the world once and keeps the result in Instance, which OnDestroy empties when that
// rider goes. Gives null without a world or a rider.
Motorcycle_Controller_AI* Motorcycle_Controller_AI::instance() {
    if (Motorcycle_Controller_AI* cached = Instance.get()) return cached;
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    Motorcycle_Controller_AI* found = world->FindObjectOfType<Motorcycle_Controller_AI>();
    Instance = found;
    return found;
}

// Wrapped to 0..360, limits of -45 and 45 become 315 and 45 and cannot be compared directly.
// Folding takes 180 off the upper half, and the comparison turns round when angle and limit lie in
// different halves. So 60 passes the lower test (60 < 135) but fails the upper one and gives 45,
// while 300 folds to 120, fails against 135 and gives 315. An angle from 135 to 180 fails the
// lower test first and also lands on 315.
float Motorcycle_Controller_AI::ClampAngle(float angle, float min, float max) {
    angle = Wrap360(angle);
    min = Wrap360(min);
    max = Wrap360(max);
    auto folded = [](float a) { return a > 180 ? a - 180 : a; };
    // The lower limit.
    {
        const float a = folded(angle), m = folded(min);
        const bool oneAbove = (angle > 180) != (min > 180);
        const bool passes = oneAbove ? a < m : a > m;
        if (!passes) angle = min;
    }
    // The upper limit, on the result.
    {
        const float a = folded(angle), x = folded(max);
        const bool oneAbove = (angle > 180) != (max > 180);
        const bool passes = oneAbove ? a > x : a < x;
        if (!passes) angle = max;
    }
    return angle;
}

// Level riding towards −Z gives 0, a nose 30 degrees down gives 30 and a nose 30 degrees up gives
// 330, the same measure SetPitch takes.
float Motorcycle_Controller_AI::PitchOf(const Rigidbody& b) {
    const Vector3 f = b.rotation() * Vector3::forward();
    return Wrap360(std::atan2(-f.y, -f.z) * 180.0f / kPi);
}

void Motorcycle_Controller_AI::SetPitch(Rigidbody& b, float degrees) {
    // The rider's bike faces −Z: its rotation is a turn of 180° about the vertical and then the
    // pitch about its own side axis.
    b.SetRotation(engine::Quaternion::Euler(degrees, 180, 0));
}

// Leaves the rider waiting: while isControllable is false, FixedUpdate does only the ground lift.
// The throttle is already on, so the wheels are driven from the first controlled step.
void Motorcycle_Controller_AI::Start() {
    crashed = false;
    isControllable = false;
    forMobile = true;
    // The bike's own parts never collide with each other, nor with another bike or rider.
    if (Rigidbody* b = body.get()) {
        engine::Collider* hull = b->gameObject()->GetComponent<engine::Collider>();
        for (Rigidbody* w : {frontWheel.get(), rearWheel.get()})
            if (w && hull)
                if (auto* c = w->gameObject()->GetComponent<engine::Collider>())
                    engine::Physics::IgnoreCollision(c, hull);
    }
    const int motorcycle = engine::LayerMask::NameToLayer("Motorcycle");
    const int ragdoll = engine::LayerMask::NameToLayer("Ragdoll");
    engine::Physics::IgnoreLayerCollision(motorcycle, ragdoll);
    engine::Physics::IgnoreLayerCollision(motorcycle, motorcycle);
    RideUnderLoops();

    if (Rigidbody* b = body.get()) {
        audioSource = b->gameObject()->GetComponent<engine::AudioSource>();
        if (b->transform()->childCount() > 1)
            bike_audioSource =
                b->transform()->GetChild(1)->gameObject()->GetComponent<engine::AudioSource>();
    }
    if (engine::GameObject* r = rider.get())
        rider_audiosource = r->GetComponent<engine::AudioSource>();
    for (Rigidbody* w : {frontWheel.get(), rearWheel.get()})
        if (w) w->SetMaxAngularVelocity(speed);
    if (engine::ConfigurableJoint* h = hips.get()) h->SetConfiguredInWorldSpace(true);
    accelerate = true;

    StartCoroutine(EngineSound());
    StartSliderRoutine();
}

void Motorcycle_Controller_AI::RideUnderLoops() {
    // A loop's lower quarters take turns colliding as the player rides it; a rider meeting them
    // in the player's turn would hit a wall, so it keeps to the ground beneath instead.
    engine::World* world = engine::World::current();
    if (!world) return;
    std::vector<LoopSwitch*> switches;
    world->FindObjectsOfType<LoopSwitch>(switches, true);
    if (switches.empty()) return;
    std::vector<engine::Collider*> own;
    gameObject()->GetComponentsInChildren<engine::Collider>(own, true);
    for (LoopSwitch* s : switches)
        for (engine::Collider* quarter : {static_cast<engine::Collider*>(s->enable.get()),
                                          static_cast<engine::Collider*>(s->disable.get())})
            if (quarter) {
                // KeepWheelsAboveGround checks this list; without it a quarter above the rider
                // would count as ground and the bike would be lifted onto it.
                loopQuarters_.push_back(quarter);
                for (engine::Collider* c : own)
                    if (!c->isTrigger()) engine::Physics::IgnoreCollision(c, quarter);
            }
}

void Motorcycle_Controller_AI::StartSliderRoutine() {
    if (AISliderValue_temp) StopCoroutine(AISliderValue_temp);
    AISliderValue_temp = StartCoroutine(SliderValue());
}

// Replaces each wheel's whole set of constraints, so the last call in a step decides.
void Motorcycle_Controller_AI::FreezeWheels(bool frozen) {
    for (Rigidbody* w : {frontWheel.get(), rearWheel.get()})
        if (w) w->SetConstraints(frozen ? kWheelLocked : kWheelFree);
}

// Casts along the bike's own down direction, so a bike on its back finds no ground beneath it. One
// contact ends the flight, but only a miss by both wheels starts it.
void Motorcycle_Controller_AI::Probe(Rigidbody& wheel, bool& onGround, bool otherOnGround) {
    Rigidbody* b = body.get();
    const Vector3 down = -(b->rotation() * Vector3::up());
    static const std::uint32_t ground = engine::LayerMask::GetMask("ground").value;
    if (engine::Physics::Raycast(wheel.position(), down, hit, AI_difference, ground)) {
        onGround = true;
        inAir = false;
    } else {
        onGround = false;
        if (!otherOnGround) inAir = true;
    }
}

void Motorcycle_Controller_AI::KeepWheelsAboveGround() {
    // The wheels are plain spheres: landing from a high jump they can pass a whole radius into
    // the ground in one step and stick there. A wheel found with its centre under the surface's
    // reach lifts the bike back onto it, no longer falling.
    static const std::uint32_t ground = engine::LayerMask::GetMask("ground").value;
    constexpr float kLook = 1.0f;  // how far above the wheel the surface is looked for
    float lift = 0;
    for (Rigidbody* w : {frontWheel.get(), rearWheel.get()}) {
        if (!w) continue;
        const engine::SphereCollider* tyre =
            w->gameObject()->GetComponent<engine::SphereCollider>();
        const float radius = tyre ? tyre->radius() : 0.33f;
        const Vector3 at = w->position();
        engine::RaycastHit surface;
        // The ray starts above the wheel, as one starting below the surface could miss it, and
        // ends one radius under the centre, where a resting wheel touches.
        if (!engine::Physics::Raycast(at + Vector3(0, kLook, 0), Vector3::down(), surface,
                                      kLook + radius, ground))
            continue;
        bool underLoop = false;  // the quarters it rides beneath are not its ground
        for (const auto& q : loopQuarters_)
            underLoop = underLoop || q.get() == surface.collider.get();
        if (underLoop) continue;
        const float clearance = at.y - surface.point.y;
        // With a radius of 0.33 a resting wheel has a clearance of 0.33, and anything down to
        // 0.165 is left to the physics. At 0.1 the lift is 0.23, and the larger lift of the two
        // wheels is used.
        if (clearance < 0.5f * radius) lift = std::max(lift, radius - clearance);
    }
    if (lift <= 0) return;
    static std::vector<Rigidbody*> parts;
    parts.clear();
    gameObject()->GetComponentsInChildren<Rigidbody>(parts);
    // All bodies move by the same amount, so the joints between them are not stretched.
    for (Rigidbody* p : parts) {
        p->SetPosition(p->position() + Vector3(0, lift, 0));
        Vector3 v = p->velocity();
        if (v.y < 0) v.y = 0;
        p->SetVelocity(v);
    }
}

void Motorcycle_Controller_AI::FixedUpdate() {
    if (crashed) return;
    // Comes before the control check, so a rider still waiting is kept above the ground too.
    KeepWheelsAboveGround();
    if (!isControllable) return;
    if (GameManager* run = GameManager::instance.get(); run && run->isWin) return;
    Rigidbody* b = body.get();
    Rigidbody* front = frontWheel.get();
    Rigidbody* rear = rearWheel.get();
    if (!b || !front || !rear) return;
    const float h = Time::fixedDeltaTime();

    if (accelerate) FreezeWheels(false);
    if (accelerate) {
        // Each wheel is driven while it turns slower than the target the volumes set (never
        // aiming below max_speed), so the rider settles at its volume's speed.
        const float target = std::max(speed, max_speed);
        // Turning forwards is negative about X. An impulse of speed × step length adds up to the
        // same push per second at any step length.
        for (Rigidbody* w : {rear, front})
            if (ForwardSpin(*w) < target)
                w->AddTorque({-speed * h, 0, 0}, engine::ForceMode::Impulse);
    }
    // This call has the last word: with brake set the wheels end locked, even if torque was just
    // added.
    FreezeWheels(brake);

    // left leans back and lifts the nose, right leans forward, and left wins when both are set.
    // The contact flags and inAir still come from the probes of the step before.
    if (left || right) {
        const Vector3 up = b->rotation() * Vector3::up();
        const Vector3 bodyPos = b->position();
        if (left) {
            if (inAir) {
                b->AddTorque({inAirRotationSpeed * 100 * h, 0, 0});
            } else {
                const float w = _is_rear_wheel_on_ground && brake ? 1.5f * groundedWeightFactor
                                                                  : groundedWeightFactor;
                b->AddTorque({w * 100 * h, 0, 0});
                const Vector3 at{front->position().x, front->position().y - 0.5f, bodyPos.z};
                // The lifting force grows with the square of the speed: a factor of 1 at 10 m/s,
                // but 4 at 20 m/s.
                const float lift = accelerate ? wheelieStrength : wheelieStrength / 2;
                b->AddForceAtPosition(up * lift * b->velocity().sqrMagnitude() / 100, at);
            }
        } else {
            float d;
            if (inAir) {
                d = _is_front_wheel_on_ground ? -55 : -inAirRotationSpeed;
                b->AddTorque({d * 100 * h, 0, 0});
            } else {
                // Without front contact the weight factor applies, and with the front wheel alone
                // and the brake on, 1.5 times it. Both wheels down, or the front alone unbraked,
                // get a fixed 55. The torque line below doubles the figure.
                if (_is_front_wheel_on_ground && _is_rear_wheel_on_ground)
                    d = -55;
                else if (_is_rear_wheel_on_ground || !_is_front_wheel_on_ground)
                    d = -groundedWeightFactor;
                else
                    d = brake ? -1.5f * groundedWeightFactor : -55;
                b->AddTorque({d * 100 * h * 2, 0, 0});
                // A device held level tilts nothing: the push is the accelerometer's share.
                const Vector3 at{rear->position().x, rear->position().y + 0.5f, bodyPos.z};
                const float tilt = 0;
                b->AddForceAtPosition(
                    -up * std::fabs(tilt) * wheelieStrength * b->velocity().sqrMagnitude() / 100,
                    at);
            }
        }
    }

    // The front probe sees the rear flag of the last step, the rear probe the fresh front flag.
    // When both wheels leave the ground together, the first call leaves inAir alone and the second
    // sets it.
    Probe(*front, _is_front_wheel_on_ground, _is_rear_wheel_on_ground);
    Probe(*rear, _is_rear_wheel_on_ground, _is_front_wheel_on_ground);

    const float z = PitchOf(*b);
    accelerate = !(z > 100 && z < 200);  // upside down: no throttle until righted
    if (isAngleLimit) {
        const float limited = ClampAngle(z, minAngleZ, maxAngleZ);
        // SetPitch replaces the whole rotation, heading and roll included, so it runs only when
        // the clamp changed the angle.
        if (limited != z) SetPitch(*b, limited);
    }
}

void Motorcycle_Controller_AI::Update() {
    if (crashed) return;
    const float dt = Time::deltaTime();
    if (isControllable) {
        leftORright = left || right;
        // Moves a joint's target a share of the remaining way each frame, so the lean eases out
        // near its end; the return to neutral uses twice the rate.
        auto lean = [&](engine::ConfigurableJoint* j, Vector3 back, Vector3 forward,
                        Vector3 neutral) {
            if (!j) return;
            if (left)
                j->SetTargetPosition(Vector3::Lerp(j->targetPosition(), back, leanSpeed * dt));
            else if (right)
                j->SetTargetPosition(Vector3::Lerp(j->targetPosition(), forward, leanSpeed * dt));
            else
                j->SetTargetPosition(
                    Vector3::Lerp(j->targetPosition(), neutral, 2 * leanSpeed * dt));
        };
        lean(hips.get(), leanBackwardTargetPosition, leanForwardTargetPosition, leanTargetPosition);
        lean(spine.get(), leanBackwardTargetPosition_spine, leanForwardTargetPosition_spine,
             leanTargetPosition_spine);
        if (accelerate) {
            const float spin = rearWheel ? rearWheel->angularVelocity().sqrMagnitude() : 0;
            pitch = Clamp(1 + spin / speed * dt, 0.5f, 1.8f);
            // With a positive speed, pitch lies between 1 and 1.8 here, so the cast emits one
            // particle a frame.
            if (is_on_mud)
                if (engine::ParticleSystem* d = dirt.get()) d->Emit(static_cast<int>(pitch));
        } else {
            pitch = Clamp(pitch - 2 * dt, 0.5f, 1.8f);
        }
    }
    pitch = Clamp(pitch - 2 * dt, 0.5f, 1.8f);
}

void Motorcycle_Controller_AI::LateUpdate() {
    if (crashed) return;
    // Spin from the lean torques is dropped every frame, so the body does not go on turning once a
    // lean is released.
    if (Rigidbody* b = body.get()) b->SetAngularVelocity(Vector3::zero());
}

// At 34 m, halfway through the fade, the result is 0.7 × 0.5 = 0.35. With no body or camera there
// is no distance to judge by, so the volume is left unreduced.
float Motorcycle_Controller_AI::Audible() const {
    const Rigidbody* b = body.get();
    engine::Camera* cam = engine::Camera::main();
    if (!b || !cam) return 1;
    const float d = Vector3::Distance(b->position(), cam->transform()->position());
    // Full within 8 m, silent beyond 60 m, and never as loud as the player's own engine.
    return 0.7f * Clamp(1 - (d - 8) / 52, 0, 1);
}

// Distance is applied only here, on the way to the sources, so the fades kept in volume_acc and
// volume_idle are not disturbed by it.
void Motorcycle_Controller_AI::ApplySoundVolumes() {
    const float near = Audible();
    if (engine::AudioSource* a = bike_accelerate.get()) a->volume = volume_acc * near;
    if (engine::AudioSource* i = bike_idle.get()) i->volume = volume_idle * 0.5f * near;
    if (engine::AudioSource* r = bike_race.get()) r->volume = 0.25f * near;
}

// Runs about ten times a second until crashed is set, then silences the bike. Driving with both
// wheels down fades the idle sound out and the engine in; otherwise the idle sound comes back.
engine::Routine Motorcycle_Controller_AI::EngineSound() {
    while (!crashed) {
        const float dt = Time::deltaTime();
        engine::AudioSource* acc = bike_accelerate.get();
        const bool grounded = _is_front_wheel_on_ground && _is_rear_wheel_on_ground;
        if (accelerate && grounded && isControllable) {
            if (acc && !acc->isPlaying() && acc->enabled()) acc->Play();
            const float spin = rearWheel ? rearWheel->angularVelocity().sqrMagnitude() : 0;
            pitch = Clamp(1 + spin / speed * dt / 5, 0.85f, 1.15f);
            volume_idle = Clamp(volume_idle - 4 * dt, 0, 1);
            // The lower bound is the present volume, so while driving the engine sound can rise
            // but not fall.
            volume_acc = Clamp(volume_idle + 2 * dt, volume_acc, 1);
            if (acc) acc->pitch = pitch;
        } else {
            const bool throttling = accelerate && isControllable;
            // Throttle without both wheels down lets the pitch sink as far as 0.5 and fades the
            // volume slowly, at a rate of 0.5 against 4 with the throttle off.
            if (throttling)
                pitch = Clamp(pitch - 4 * dt, 0.5f, 1);
            else
                pitch = Clamp(pitch - dt, 0.85f, 1.15f);
            if (acc) acc->pitch = pitch;
            volume_idle = Clamp(volume_idle + 2 * dt, 0.75f, 1);
            volume_acc = Clamp(volume_acc - (throttling ? 0.5f : 4.0f) * dt, 0, 1);
            if (acc && !acc->isPlaying() && volume_acc <= 0.25f) acc->Stop();
        }
        ApplySoundVolumes();
        co_await engine::WaitForSeconds{0.1f};
    }
    stopSounds();
}

// Tries again every 0.1 s until the template, the game manager and the HUD's slider are all there.
// Once the opponent's slider exists, only its value is updated.
engine::Routine Motorcycle_Controller_AI::SliderValue() {
    while (true) {
        GameLevelManagerController* level = GameLevelManagerController::ins.get();
        NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
        if (!AISlider && AI_Slider_Template && GameManager::instance && hud &&
            hud->_collectable_slider) {
            engine::GameObject* s = AI_Slider_Template();
            if (s) {
                s->transform()->SetParent(hud->_collectable_slider->transform()->parent(), false);
                AISlider = s->GetComponent<engine::Slider>();
                if (!OpponentSearchHadNetwork() && !extraAIname.empty()) {
                    if (engine::Transform* name = s->transform()->Find("name");
                        name && name->childCount() > 0)
                        if (auto* t = name->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                            t->SetText(extraAIname);
                    if (engine::Transform* flag = s->transform()->Find("flag"))
                        if (auto* img = flag->gameObject()->GetComponent<engine::UiImage>())
                            img->SetEnabled(false);
                }
            }
        }
        if (engine::Slider* s = AISlider.get(); s && level) s->SetValue(Progress());
        co_await engine::WaitForSeconds{0.1f};
    }
}

// Uses straight-line distances, not track length: with 200 m from start to finish and 50 m left it
// gives 0.75. A rider farther from the finish than the start was gets a negative value, and
// missing pieces give 0.
float Motorcycle_Controller_AI::Progress() const {
    GameLevelManagerController* level = GameLevelManagerController::ins.get();
    const Rigidbody* b = body.get();
    if (!level || !b) return 0;
    LevelManager* lm = level->_level_manager.get();
    engine::Transform* finish = lm ? lm->_finish_point.get() : nullptr;
    if (!finish) return 0;
    const Vector3 end = finish->position();
    const float whole = Vector3::Distance(level->_collectables_starting_position, end);
    if (!(whole > 0)) return 0;
    return 1.0f - Vector3::Distance(b->position(), end) / whole;
}

// An end-point volume disables the rider, which stops the slider here. The emptied handle tells
// OnApplicationPause that nothing was running.
void Motorcycle_Controller_AI::OnDisable() {
    if (AISliderValue_temp) StopCoroutine(AISliderValue_temp);
    AISliderValue_temp = {};
}

void Motorcycle_Controller_AI::OnDestroy() {
    // Another rider may hold the shared reference, so only the one it names clears it.
    if (Instance.get() == this) Instance = nullptr;
}

// Remembers whether the pause really stopped a loop, so that resuming does not start one for a
// disabled rider.
void Motorcycle_Controller_AI::OnApplicationPause(bool paused) {
    if (paused) {
        if (AISliderValue_temp) {
            StopCoroutine(AISliderValue_temp);
            AISliderValue_temp = {};
            isIenumWorkingOnLastState = true;
        }
    } else if (isIenumWorkingOnLastState) {
        isIenumWorkingOnLastState = false;
        StartSliderRoutine();
    }
}

// Disables the sources, which also keeps EngineSound from restarting bike_accelerate, as it checks
// enabled first. PlaySounds undoes this.
void Motorcycle_Controller_AI::stopSounds() {
    for (const auto& s : {bike_idle, bike_race, bike_accelerate})
        if (engine::AudioSource* a = s.get()) a->SetEnabled(false);
}

void Motorcycle_Controller_AI::PlaySounds() {
    for (const auto& s : {bike_idle, bike_race, bike_accelerate})
        if (engine::AudioSource* a = s.get()) {
            a->mute = false;  // a pause mutes the idle sound
            a->SetEnabled(true);
        }
}

namespace {
// Each callback type gets its own static list, refilled at every call to save allocations. A
// callback must not start the same walk again, since that would refill the list under the running
// loop.
template <class Fn>
void EveryRider(Fn&& fn) {
    engine::World* world = engine::World::current();
    if (!world) return;
    static std::vector<Motorcycle_Controller_AI*> riders;
    riders.clear();
    world->FindObjectsOfType<Motorcycle_Controller_AI>(riders);
    for (Motorcycle_Controller_AI* r : riders)
        fn(*r);
}
}  // namespace

void Motorcycle_Controller_AI::StopEverySound() {
    EveryRider([](Motorcycle_Controller_AI& r) { r.stopSounds(); });
}

void Motorcycle_Controller_AI::PlayEverySound() {
    // A rider stopped at its end point stays silent.
    EveryRider([](Motorcycle_Controller_AI& r) {
        if (!r.reachedEndPoint) r.PlaySounds();
    });
}

void Motorcycle_Controller_AI::PauseEverySound() {
    EveryRider([](Motorcycle_Controller_AI& r) {
        // The idle sound is muted, not paused, and PlaySounds lifts the mute.
        if (engine::AudioSource* a = r.bike_idle.get()) a->mute = true;
        for (const auto& s : {r.bike_race, r.bike_accelerate})
            if (engine::AudioSource* a = s.get()) a->Pause();
    });
}

}  // namespace game
