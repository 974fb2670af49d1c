/*
 * Pauses, resumes or stops the run's audio as a group: the sources listed in allGameAudios plus
 * the nitro sound, which belongs to the current GameManager and is fetched anew on each call.
 * OffSounds can also pause the opponents' sounds when its flag asks for it.
 */
#include "game/level/sound_manager.h"

#include <exception>

#include "engine/audio/audio_source.h"
#include "game/level/game_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"

namespace game {

engine::Ref<SoundManager> SoundManager::ins;

namespace {
// Null without a GameManager or when its sound reference is empty, so callers test the result.
engine::AudioSource* Nitro() {
    GameManager* run = GameManager::instance.get();
    return run ? run->_nitro_sound.get() : nullptr;
}
}  // namespace

void SoundManager::OffSounds(bool isAISoundAlsoWork) {
    try {
        for (const auto& s : allGameAudios)
            if (engine::AudioSource* a = s.get()) a->Pause();
    } catch (const std::exception&) {
        // A sound that cannot pause ends the loop; the rest keep playing.
    }
    if (engine::AudioSource* n = Nitro()) n->Pause();
    if (isAISoundAlsoWork) Motorcycle_Controller_AI::PauseEverySound();
}

void SoundManager::OnSounds(bool /*isAISoundAlsoWork*/) {
    for (const auto& s : allGameAudios)
        if (engine::AudioSource* a = s.get()) a->UnPause();
    if (engine::AudioSource* n = Nitro()) n->UnPause();
}

void SoundManager::stopSounds() {
    for (const auto& s : allGameAudios)
        if (engine::AudioSource* a = s.get()) a->Stop();
    // Paused rather than stopped, so a later OnSounds can resume it.
    if (engine::AudioSource* n = Nitro()) n->Pause();
}

}  // namespace game
