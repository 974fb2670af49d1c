#pragma once
// The level run: one per gameplay scene, reached through `instance`. It creates the in-level
// display, has the level controller spawn the bike, keeps the run clock, the progress bar and
// the run's counters, flies a picked-up collectable's icon to the display, respawns the bike at
// the last checkpoint, and turns a crossed finish into the complete screen four seconds later.
// It also holds the sound sources, clips and screen templates the rest of level play uses.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/level/object_stock.h"
#include "game/level/object_template.h"

namespace engine {
class Animator;
class AudioListener;
class AudioSource;
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class GameManager : public engine::Behaviour {
  public:
    static engine::Ref<GameManager> instance;
    // The bet-race opponent beat the rider; cleared when a run object is created.
    static inline bool isBeatenByAI = false;

    GameManager();

    PrefrencesManager* prefManager;

    // Designer-set effects, sounds and screens.
    ObjectTemplate blast;  // explosion of "blast" volumes
    // Explosions made while the level loads, one for each explosive ("blast") in it.
    ObjectStock blasts;
    std::shared_ptr<engine::Material> unlitMaterialAtlas;   // swapped onto "pipe" objects
    engine::AudioClipPtr coin_audioclip;                    // a collectable picked up
    engine::Ref<engine::AudioSource> checkpoint_audioclip;  // a checkpoint crossed
    engine::Ref<engine::AudioSource> _nitro_sound;
    engine::Ref<engine::AudioSource> _blast_sound;
    engine::Ref<engine::AudioSource> _bike_start_sound;
    std::vector<engine::Ref<engine::AudioSource>> _win_sound;  // at least two finish jingles
    engine::AudioClipPtr hitSound;                             // a crash
    engine::Ref<engine::AudioSource> _music_audio_source;
    engine::Ref<engine::AudioSource> _sound_audio_source;     // child 0, found when first active
    engine::Ref<engine::AudioSource> _music_audio_source_3D;  // child 2, found when first active
    std::vector<engine::Ref<engine::AudioListener>> listeners;
    // Only whether it is empty matters: empty keeps the sound state as the run found it.
    std::vector<engine::Ref<engine::AudioSource>> offAudios;
    std::vector<engine::Ref<engine::GameObject>> endingCamerEffectsUI;
    ObjectTemplate gamePlayPanel, failPanel, completePanel, rateUsPanel, reviveVideoPanel,
        loadingPanel;

    // Run state.
    bool isWin = false;   // the finish line was crossed
    bool isDead = false;  // the revive offer or the failed screen is showing
    // Crashes of this run; reset when the revive offer opens, on revive and when it is declined.
    int tutorialCount = 0;
    std::vector<engine::Ref<engine::Animator>> LastAnim;        // started by "AnimPlay" volumes
    std::vector<engine::Ref<engine::GameObject>> resetObjects;  // "DontDie" objects touched
    int zorviFuel = 0;  // collectables picked up in this run
    // The countdown has ended: the clock runs, the controls and the engine sound are live.
    bool isStart = false;
    bool isCompleteCallDone = false;  // the finish has been handled

    void Awake() override;
    void Start() override { _init(); }
    void Update() override;

    void _init();
    void _bike_spawn();
    void ResetPosition();
    void _mission_completed();
    void _mission_complete_UI();
    engine::Routine _coin_pickup_collect(int index, engine::Ref<engine::Transform> obj);
    engine::Routine _pickup_update();
    // The run's explosion at `position` (taken from `blasts`, else made from `blast`), active;
    // null when there is no template.
    engine::GameObject* SpawnBlast(engine::Vector3 position);
    // Fills `blasts` and the display's icon stock from the level's explosives and collectables,
    // and makes room in the lists of volumes passed.
    void PrepareStocks();
    void Death();
    void InstantiateCompletePanel();
    void InstantiateRateUsFunction();

    // The display's clock text for `seconds` of play: "MM : SS.ss".
    static std::string ClockText(float seconds);
    // Its two parts, "MM" and "SS.ss", exactly as printf's "%02.0f" and "%05.2f" write the
    // minutes and the seconds within the minute (hundredths rounded half to even), but without
    // printf: the clock is written every frame.
    static void ClockParts(float seconds, std::string& minutes, std::string& secondsText);
    // The level's progress for a bike at `bike`: 0 where it spawned, 1 at the finish.
    static float Progress(engine::Vector3 bike, engine::Vector3 start, engine::Vector3 finish);
    // The start point of the active level (child 0 of the level object), or null.
    static engine::Transform* LevelStartPoint();

    // Seconds between the finish and the complete screen.
    static constexpr float kCompleteScreenDelay = 4.0f;
};

}  // namespace game
