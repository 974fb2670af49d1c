/*
 * Runs the start effects of a tutorial level. Start looks the GameManager up once and keeps it;
 * AfterCountdown then plays its sound, triggers the gate's animation and plays at most the first
 * two particle systems, skipping whatever is missing.
 */
#include "game/level/tutorial_manager.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/level/game_manager.h"

namespace game {

void TutorialManager::Start() {
    _game_manager = engine::World::Current().FindObjectOfType<GameManager>();
}

void TutorialManager::AfterCountdown() {
    if (GameManager* run = _game_manager.get())
        if (engine::AudioSource* s = run->_sound_audio_source.get()) s->Play();
    if (engine::Animator* gate = start_point.get()) gate->SetTrigger("play");
    for (std::size_t i = 0; i < 2 && i < startPoint_particleSystem.size(); ++i)
        if (engine::ParticleSystem* p = startPoint_particleSystem[i].get()) p->Play();
}

}  // namespace game
