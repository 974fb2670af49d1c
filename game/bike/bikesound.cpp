#include "game/bike/bikesound.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/sound_source.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/bike/wheel.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"

namespace game {

engine::Ref<Bikesound> Bikesound::BikesoundInstance;

namespace {
constexpr int kFirstGameplayBuildIndex = 4;
// How fast the idle loop fades in and out with the throttle (volume per second).
constexpr float kIdleFade = 5.0f;
// A wheel off the ground for less than this has only gone over a bump.
constexpr float kMinFlight = 0.15f;
}  // namespace

void Bikesound::Awake() {
    BikesoundInstance = this;
    for (std::size_t i = 0; i < enginesounds.size() && i < 4; ++i)
        if (engine::AudioSource* s = enginesounds[i].source.get()) s->volume = 0;
}

BikeController* Bikesound::Bike() {
    if (!bike_) bike_ = GetComponent<BikeController>();  // looked up once, not every frame
    BikeController* bike = bike_.get();
    return bike ? bike : Singleton<BikeController>::instance.get();
}

void Bikesound::Update() {
    if (engine::Scenes::ActiveBuildIndex() < kFirstGameplayBuildIndex) return;
    // The pause screen silences the engine: every loop at volume 0 until the run resumes.
    if (NewGamePlayPanel::instanceGamePlay && NewGamePlayPanel::isPause) {
        for (BikeEngine& e : enginesounds)
            if (engine::AudioSource* s = e.source.get()) s->volume = 0;
        return;
    }
    GameManager* run = GameManager::instance.get();
    if (!run || !run->isStart || run->isWin) return;
    BikeController* bike = Bike();
    if (!bike) return;
    if (bike->isdead) {
        // The crash is heard once; the engine stays quiet until the respawn.
        if (!wasDead_) {
            StopAllSounds();
            if (engine::AudioSource* crash = crashSound.get(); crash && crash->clip)
                crash->PlayOneShot(crash->clip);
            normalizedTime = 0;
        }
        wasDead_ = true;
        return;
    }
    wasDead_ = false;
    const bool forward = bike->input && bike->input->forward();
    const float dt = engine::Time::deltaTime();
    const float goal = forward ? std::fmax(bike->Normalized_speed(), throttleFloor) : 0.0f;
    normalizedTime = engine::Mathf::MoveTowards(normalizedTime, goal, dt);
    for (std::size_t i = 0; i < enginesounds.size(); ++i) {
        engine::AudioSource* s = enginesounds[i].source.get();
        if (!s) continue;
        if (i == 0) {
            // The idle loop gives way to the driving loops while the throttle is open.
            s->volume =
                engine::Mathf::MoveTowards(s->volume, forward ? 0.0f : 1.0f, dt * kIdleFade);
        } else {
            enginesounds[i].AdjustVolume(normalizedTime / 6.0f);
            enginesounds[i].AdjustPitch(normalizedTime / 6.0f);
        }
        s->UnPause();
    }
}

void Bikesound::FixedUpdate() {
    BikeController* bike = Bike();
    if (!bike || !bike->rgdbdy) return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vector3 velocity = bike->rgdbdy->velocity();
    sinceThump_ += dt;
    if (bike->isdead) {
        airborne_[0] = airborne_[1] = 0;
    } else {
        Wheel* wheels[2] = {bike->Front_wheel.get(), bike->Rear_wheel.get()};
        for (int i = 0; i < 2; ++i) {
            if (!wheels[i]) continue;
            if (!wheels[i]->grounded) {
                airborne_[i] += dt;
                continue;
            }
            if (airborne_[i] >= kMinFlight) {
                // The wheel may have touched before or after this step saw it: the faster of
                // the two velocities is the one it came down with.
                const engine::Vector3 n = wheels[i]->hit.normal;
                Thump(std::fmax(-engine::Vector3::Dot(velocity, n),
                                -engine::Vector3::Dot(lastVelocity_, n)));
            }
            airborne_[i] = 0;
        }
    }
    lastVelocity_ = velocity;
}

void Bikesound::Thump(float intoGround) {
    engine::AudioSource* s = landingSound.get();
    if (!s || !s->clip || intoGround < thumpFrom || sinceThump_ < 0.1f) return;
    sinceThump_ = 0;
    const float loud = engine::Mathf::Clamp01((intoGround - thumpFrom) / (thumpFull - thumpFrom));
    s->PlayOneShot(s->clip, 0.3f + 0.7f * loud);
}

void Bikesound::StopAllSounds() {
    for (BikeEngine& e : enginesounds)
        if (engine::AudioSource* s = e.source.get()) s->Pause();
}

void Bikesound::AddDefaultLoops(Bikesound& sound) {
    // The mixing value runs 0..1/6 (normalized speed / 6): low fades out as mid comes in, mid
    // gives way to high near full speed. Across its band each loop bends from below its own
    // rpm to above it, so the note climbs all the way up.
    constexpr float top = 1.0f / 6.0f;
    struct Loop {
        const char* name;
        VolumeCurve curve;
        float minPitch, maxPitch;
    };
    const Loop loops[] = {
        {"engineIdle", {{{0, 1}}}, 1, 1},
        {"engineLow",
         {{{0, 0}, {top * 0.1f, 0.8f}, {top * 0.45f, 0.5f}, {top * 0.6f, 0}}},
         0.8f,
         1.45f},
        {"engineMid",
         {{{top * 0.3f, 0}, {top * 0.55f, 0.8f}, {top * 0.8f, 0.5f}, {top * 0.95f, 0}}},
         0.8f,
         1.3f},
        {"engineHigh", {{{top * 0.7f, 0}, {top * 0.9f, 0.8f}, {top, 0.9f}}}, 0.85f, 1.15f},
    };
    for (const Loop& l : loops) {
        engine::GameObject* o = engine::GameObject::Create(l.name, sound.transform());
        auto* src = AddSoundSource(o, l.name, {.volume = 0, .loop = true, .playOnAwake = true});
        sound.enginesounds.push_back({src, l.curve, l.minPitch, l.maxPitch});
    }
    auto oneShot = [&](const char* name, const char* clip) {
        return AddSoundSource(engine::GameObject::Create(name, sound.transform()), clip);
    };
    sound.landingSound = oneShot("landing sound", "landing");
    sound.crashSound = oneShot("crash sound", "crash");
}

}  // namespace game
