/*
 * Compares the live particle count with that of the last frame; a rise plays the sound once,
 * however many particles are new.
 */
#include "game/props/particle_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game {

void ParticleSound::Update() {
    engine::ParticleSystem* e = emitter.get();
    if (!e) return;
    const int count = e->particleCount();
    if (count > particleNum)
        if (auto* source = GetComponent<engine::AudioSource>()) {
            source->clip = OnBirthSound;
            source->Play();
        }
    // Stored after a fall too: when 50 particles drop to 10, a later rise to 12 is still heard.
    particleNum = count;
}

}  // namespace game
