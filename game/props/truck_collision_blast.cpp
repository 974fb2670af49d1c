/*
 * Trades its object for an explosion when a collider tagged "blast" enters: the shared sound
 * starts unless already playing, and the spawned blast is destroyed after kExplosionSeconds.
 */
#include "game/props/truck_collision_blast.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"
#include "game/props/prop_rules.h"

namespace game {

void TruckCollisionBlast::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("blast")) return;
    if (GameManager* run = GameManager::instance.get()) {
        engine::AudioSource* sound = run->_blast_sound.get();
        if (sound && !sound->isPlaying()) sound->Play();
        if (engine::GameObject* boom = run->SpawnBlast(transform()->position()))
            engine::Destroy(boom, kExplosionSeconds);
    }
    // Runs even without a GameManager, so the object still disappears.
    gameObject()->SetActive(false);
}

}  // namespace game
