/*
 * The sound belongs to the current GameManager, not to this object, so all bombs share one source.
 * Nothing is heard when `isSound` is off or there is no manager or sound.
 */
#include "game/props/play_sound_on_collision_bomb.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"

namespace game {

void PlaySoundOnCollisionBomb::OnTriggerEnter(engine::Collider& other) {
    if (!isSound || !other.gameObject()->CompareTag("Player")) return;
    GameManager* run = GameManager::instance.get();
    if (engine::AudioSource* sound = run ? run->_blast_sound.get() : nullptr) sound->Play();
}

}  // namespace game
