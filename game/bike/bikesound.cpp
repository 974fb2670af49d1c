#include "game/bike/bikesound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/sounds/game_sounds.h"

namespace game {

engine::Ref<Bikesound> Bikesound::BikesoundInstance;

namespace {
constexpr int kFirstGameplayBuildIndex = 4;
// How fast the idle loop fades in and out with the throttle (volume per second).
constexpr float kIdleFade = 5.0f;
}  // namespace

void Bikesound::Awake() {
    BikesoundInstance = this;
    for (std::size_t i = 0; i < enginesounds.size() && i < 4; ++i)
        if (engine::AudioSource* s = enginesounds[i].source.get()) s->volume = 0;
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
    if (!bike_) bike_ = GetComponent<BikeController>();  // looked up once, not every frame
    BikeController* bike = bike_.get();
    if (!bike) bike = Singleton<BikeController>::instance.get();
    if (!bike) return;
    const bool forward = bike->input && bike->input->forward();
    const float dt = engine::Time::deltaTime();
    const float goal = forward ? bike->Normalized_speed() : 0.0f;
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
        }
        s->UnPause();
    }
}

void Bikesound::StopAllSounds() {
    for (BikeEngine& e : enginesounds)
        if (engine::AudioSource* s = e.source.get()) s->Pause();
}

void Bikesound::AddDefaultLoops(Bikesound& sound) {
    // The mixing value runs 0..1/6 (normalized speed / 6): low fades out as mid comes in, mid
    // gives way to high near full speed.
    constexpr float top = 1.0f / 6.0f;
    struct Loop {
        const char* name;
        VolumeCurve curve;
    };
    const Loop loops[] = {
        {"engineIdle", {{{0, 1}}}},
        {"engineLow", {{{0, 0}, {top * 0.1f, 0.8f}, {top * 0.45f, 0.5f}, {top * 0.6f, 0}}}},
        {"engineMid",
         {{{top * 0.3f, 0}, {top * 0.55f, 0.8f}, {top * 0.8f, 0.5f}, {top * 0.95f, 0}}}},
        {"engineHigh", {{{top * 0.7f, 0}, {top * 0.9f, 0.8f}, {top, 0.9f}}}},
    };
    for (const Loop& l : loops) {
        engine::GameObject* o = engine::GameObject::Create(l.name, sound.transform());
        auto* src = o->AddComponent<engine::AudioSource>();
        src->clip = GameSounds::Get(l.name);
        src->loop = true;
        src->volume = 0;
        src->playOnAwake = true;
        sound.enginesounds.push_back({src, l.curve});
    }
}

}  // namespace game
