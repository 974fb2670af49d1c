/*
 * Start queues the first strike, and each strike queues its own two switch-offs and the strike
 * after it, so the chain keeps itself going. The switch-offs find their objects through the shared
 * index `rand`, so it must not change until both have run: the shortest gap, 3 s, is far longer
 * than the 0.25 s a bolt shows.
 */
#include "game/props/lighting_management.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/props/prop_rules.h"

namespace game {

namespace {
// Gives null for an index outside the list, so a list with fewer than five entries drops that part
// of the strike.
template <class T>
T* Entry(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get()
                                                       : nullptr;
}
}  // namespace

void LightingManagement::Start() {
    Invoke(&LightingManagement::FlashLight, kFirstStrike);
}

void LightingManagement::FlashLight() {
    engine::Random& random = engine::Random::Shared();
    rand = random.Range(0, kStrikes);
    if (engine::GameObject* b = Entry(bolts, rand)) b->SetActive(true);
    if (engine::GameObject* f = Entry(flashLights, rand)) f->SetActive(true);
    Invoke(&LightingManagement::OffFlash, kFlashSeconds);
    Invoke(&LightingManagement::OffBolt, kBoltSeconds);
    if (engine::AudioSource* thunder = Entry(lightingAudio, rand)) thunder->Play();
    // The upper bound is left out of the draw, so the + 1 makes a gap of 9 s possible.
    Invoke(&LightingManagement::FlashLight, static_cast<float>(random.Range(kMinGap, kMaxGap + 1)));
}

void LightingManagement::OffFlash() {
    if (engine::GameObject* f = Entry(flashLights, rand)) f->SetActive(false);
}

void LightingManagement::OffBolt() {
    if (engine::GameObject* b = Entry(bolts, rand)) b->SetActive(false);
}

}  // namespace game
