/*
 * Plays the current run's checkpoint sound when an object tagged Player enters the trigger;
 * without a GameManager instance or an assigned sound it stays silent.
 */
#include "game/props/analytics_check_point_caaling.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"

namespace game {

void AnalyticsCheckPointCaaling::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    GameManager* run = GameManager::instance.get();
    if (engine::AudioSource* s = run ? run->checkpoint_audioclip.get() : nullptr) s->Play();
}

}  // namespace game
