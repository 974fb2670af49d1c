#pragma once
// The level run. For now what the bike, its controls and the level screens read: the published
// instance, whether the run has started and whether it was won, the sound sources of the start
// and the music, and the screens' templates. The level-play work completes it.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/object_template.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class GameManager : public engine::Behaviour {
  public:
    static engine::Ref<GameManager> instance;

    engine::Ref<engine::AudioSource> _nitro_sound;
    engine::Ref<engine::AudioSource> _bike_start_sound;
    engine::Ref<engine::AudioSource> _music_audio_source;
    engine::Ref<engine::AudioSource> _sound_audio_source;  // child 0, found when first active
    engine::AudioClipPtr hitSound;                         // the crash sound
    ObjectTemplate gamePlayPanel, failPanel, completePanel, rateUsPanel, reviveVideoPanel,
        loadingPanel;

    bool isWin = false;   // the finish line was crossed
    bool isDead = false;  // the revive offer or the failed screen is showing
    // Crashes of this run; reset when the revive offer opens, on revive and when it is declined.
    int tutorialCount = 0;
    std::vector<engine::Ref<engine::GameObject>> resetObjects;  // "DontDie" objects touched
    // The countdown has ended: the clock runs, the controls and the engine sound are live.
    bool isStart = false;

    ObjectTemplate blast;                                   // explosion of "blast" volumes
    engine::Ref<engine::AudioSource> _blast_sound;          // an explosion
    engine::Ref<engine::AudioSource> checkpoint_audioclip;  // a checkpoint crossed

    void Awake() override { instance = this; }
    // Has the level controller spawn the bike, when the scene has one.
    void Start() override;
    // Respawns the bike at the last checkpoint (at the start's x) 0.05 s from now.
    void _bike_spawn();

  private:
    engine::Routine Reset();
};

}  // namespace game
