/*
 * Runs one level from scene load to crash. Awake publishes the controller through ins and brings
 * in the scenery, and outside the desert also the level itself; Start then clamps the stored
 * selection and switches the chosen level on. GameManager::_init calls InstantiateBike, which
 * relies on the level hierarchy under _levels. From then on Update watches for falls, and Failed
 * kills the bike and, a second later, lets crashDelay choose between a respawn and the revive
 * panel. The crash count and the win and death flags live in GameManager, so most steps here look
 * it up and cope with its absence.
 */
#include "game/level/game_level_manager_controller.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/platform/paths.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/smooth_follow.h"
#include "game/content/content_levels.h"
#include "game/level/body_trigger.h"
#include "game/level/checkpoint.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/level_templates.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/level/sound_manager.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<GameLevelManagerController> GameLevelManagerController::ins;

namespace {
// Indexed by environment number, in the same order as the names in EnvironmentName: 0 desert, 1
// lava, 2 snow, 3 city.
constexpr const char* kSceneryOf[kEnvironmentCount] = {"DesertEnvironment", "LavaEnvironment",
                                                       "SnowEnvironment", "CityEnvironment"};
}  // namespace

// These counts must agree with the limits in ClampSelection: 20 levels there means indices 0 to
// 19. An unknown environment has no levels.
int LevelCountOf(int environment) {
    switch (environment) {
        case 0:
            return 20;
        case 1:
        case 2:
            return 10;
        case 3:
            return 2;
    }
    return 0;
}

const char* EnvironmentName(int environment) {
    static const char* names[kEnvironmentCount] = {"desert", "lava", "snow", "city"};
    return environment >= 0 && environment < kEnvironmentCount ? names[environment] : "";
}

// Levels are counted from zero in the code and from one in the file names, so level 0 of the
// desert is "desert/01.tmj" and level 11 is "desert/12.tmj". An environment out of range gives an
// empty folder name.
std::string LevelFilePath(int environment, int level) {
    char file[16];
    std::snprintf(file, sizeof file, "%02d.tmj", level + 1);
    return engine::Paths::assetsDir() + "/levels/" + EnvironmentName(environment) + "/" + file;
}

// Tries the requested level and then the environment's first one. If level 4 of the lava cannot be
// read from 05.tmj, the error is logged and 01.tmj is built in its place. Only LevelFileError
// leads to the second attempt; other exceptions reach the caller. Returns null when neither file
// works.
engine::GameObject* BuildBundledLevel(int environment, int level, engine::Transform* levels) {
    for (int attempt : {level, 0}) {
        const std::string path = LevelFilePath(environment, attempt);
        try {
            engine::GameObject* o = BuildLevel(ReadLevelFile(path), levels);
            if (attempt != level)
                engine::Log("Level " + std::to_string(level + 1) + " of the " +
                            EnvironmentName(environment) + " is not available; level " +
                            std::to_string(attempt + 1) + " stands in");
            return o;
        } catch (const LevelFileError& e) {
            engine::Log(e.what());
        }
        // When level 0 itself was asked for, the list is {0, 0}; stopping here avoids reading the
        // same failed file twice.
        if (attempt == 0) break;
    }
    return nullptr;
}

// Edits the preferences passed in, through references. The environment is settled first because
// the level limit depends on it: environment 7 becomes 3, and level 25 becomes 19 in the desert
// but 9 in the lava or snow.
void GameLevelManagerController::ClampSelection(PrefrencesManager& p) {
    int& env = p.lastSelecteEnvironment;
    int& level = p.lastSelecteLevel;
    if (env < 1) {
        env = 0;
        level = std::clamp(level, 0, 19);
    } else if (env > 2) {
        env = 3;
        if (level > 0) level = 1;
    } else {
        level = std::clamp(level, 0, 9);
    }
}

void GameLevelManagerController::Awake() {
    engine::AudioListener::pause = true;
    if (!prefManager) prefManager = &PrefrencesManager::Shared();
    engine::AudioListener::volume = prefManager->volumeSettings.gameVolume;
    prefManager->isMenu = false;
    // Published before any scenery or level is loaded, so code that looks the controller up
    // through ins can already find it.
    ins = this;

    const int env = prefManager->lastSelecteEnvironment;
    if (env == 0) {
        // The night level is the one desert level played without the desert scenery.
        if (prefManager->lastSelecteLevel != kNightLevel)
            engine::Scenes::LoadScene(kSceneryOf[0], engine::LoadSceneMode::Additive);
    } else if (env >= 1 && env <= 3) {
        // Scenery and level come from the downloaded content, the level built at once so it is
        // in place before the bike spawns.
        LoadDownloadedScenery(env);
        engine::RenderSettings::SetFog(true);
        if (engine::GameObject* levels = _levels.get()) {
            // Clamps a copy, so the level is built from a valid index while the shared preferences
            // stay as they are until Start clamps them. Start applies the same rule, so both
            // arrive at the same level.
            PrefrencesManager clamped = *prefManager;
            ClampSelection(clamped);
            BuildDownloadedLevel(env, clamped.lastSelecteLevel, levels->transform());
        }
    } else {
        engine::RenderSettings::SetFog(false);
    }
}

void GameLevelManagerController::Start() {
    if (canvas_Intantiate)
        if (engine::GameObject* canvas = canvas_Intantiate())
            canvas->transform()->SetPositionAndRotation(transform()->position(),
                                                        engine::Quaternion::identity());
    ClampSelection(*prefManager);
    engine::RenderSettings::SetAmbientGroundColor(groundColor);
    // Must come after ClampSelection, since ActiveLevel uses the stored index to pick a child.
    // With no level found, _level_manager stays unset and Update does nothing.
    engine::GameObject* level = ActiveLevel();
    if (!level) {
        engine::Log("No level to play in this scene");
        return;
    }
    _level_manager = level->GetComponent<LevelManager>();
    if (LevelManager* manager = _level_manager.get())
        engine::Log(std::string("Playing ") + EnvironmentName(prefManager->lastSelecteEnvironment) +
                    " level " + std::to_string(prefManager->lastSelecteLevel + 1) + " \"" +
                    manager->levelName + "\"");
    // The controller's own ground colour was applied above; a level that carries one overrides it,
    // and the others keep the default.
    if (LevelManager* manager = _level_manager.get())
        if (manager->groundColor)
            engine::RenderSettings::SetAmbientGroundColor(*manager->groundColor);
    // Activated last, once the level manager has been found and the ambient colour is in place.
    level->SetActive(true);
}

engine::GameObject* GameLevelManagerController::ActiveLevel() const {
    engine::GameObject* levels = _levels.get();
    if (!levels || !prefManager) return nullptr;
    // The desert keeps its levels side by side under _levels, so the selected index picks the
    // child. The other environments have just the one level built for this run, which is child 0
    // whatever its number: lava level 6 is still found at index 0.
    const int index = prefManager->lastSelecteEnvironment == 0 ? prefManager->lastSelecteLevel : 0;
    if (index < 0 || index >= levels->transform()->childCount()) return nullptr;
    return levels->transform()->GetChild(index)->gameObject();
}

// The start point is known only by its position: it has to be the level's first child. Reordering
// a level's children moves the spot where the bike starts.
engine::Transform* GameLevelManagerController::StartPoint() const {
    engine::GameObject* level = ActiveLevel();
    if (!level || level->transform()->childCount() == 0) return nullptr;
    return level->transform()->GetChild(0);
}

void GameLevelManagerController::InstantiateBike() {
    // The selected bike, or an owned one when a reset has taken the selected one back.
    const int bike = ChosenBike();
    // The bike is made at the origin and put in place by Enable below. at() throws on an index
    // outside the list, which GameManager::_init catches, giving up the rest of its set-up.
    engine::GameObject* player = bikeContainer.gameBikes.at(static_cast<std::size_t>(bike))(
        engine::Vector3::zero(), engine::Quaternion::identity());
    _player = player;
    engine::Transform* start = StartPoint();
    if (!start) {
        engine::Log("The level has no start point; the bike is not placed");
        return;
    }
    // A last point that is already set is kept; the start only fills in when there is none.
    if (!Checkpoint::lastPoint) Checkpoint::lastPoint = start;
    BikeController* controller = player->GetComponent<BikeController>();
    if (controller) {
        if (prefManager->lastSelecteEnvironment == 0) controller->stuntId = 8;
        // NoStartAnimIn holds level numbers as the player sees them, counted from one: index 4 is
        // looked up as 5.
        const int number = prefManager->lastSelecteLevel + 1;
        const bool playStartAnim =
            std::find(NoStartAnimIn.begin(), NoStartAnimIn.end(), number) == NoStartAnimIn.end();
        controller->Enable(start->position(), engine::Quaternion::Euler(0, 180, 0), playStartAnim);
    }
    player->SetActive(true);
    // The position of the bike's second child, read after Enable has been given the start.
    // GameManager::Progress measures the whole distance to the finish from here.
    if (player->transform()->childCount() > 1)
        _collectables_starting_position = player->transform()->GetChild(1)->position();
    fallCounted_ = false;
}

void GameLevelManagerController::Update() {
    // A bike that has fallen off the level counts one crash, once per fall.
    engine::GameObject* player = _player.get();
    LevelManager* level = _level_manager.get();
    if (!player || !level) return;
    const float y = player->transform()->position().y;
    // The limit lies fallCrashDepth below the level's lowest ground: ground at -10 and a depth of
    // 5 put it at -15. Coming back to the limit or above it makes the next fall count again.
    const float floor = level->lowestGround - fallCrashDepth;
    if (y >= floor) {
        fallCounted_ = false;
        return;
    }
    if (fallCounted_) return;
    // Set before the check for a dead bike, so a bike that crashed first and then dropped is
    // marked as handled and adds no second crash.
    fallCounted_ = true;
    BikeController* bike = player->GetComponent<BikeController>();
    if (bike && bike->isdead) return;  // already crashed before it fell
    engine::Log("The bike fell off the level");
    Failed();
}

void GameLevelManagerController::AfterCountDown() {
    if (LevelManager* level = _level_manager.get()) level->AfterCountdown();
}

// The bike dies even after a win, but then nothing is counted and no respawn follows. Otherwise
// crashDelay runs a second later, while the sound, the camera move and the death counter start at
// once.
void GameLevelManagerController::Failed() {
    if (engine::GameObject* player = _player.get())
        if (BikeController* bike = player->GetComponent<BikeController>()) bike->Death();
    GameManager* run = GameManager::instance.get();
    if (run && run->isWin) return;
    Invoke(&GameLevelManagerController::crashDelay, 1.0f);
    if (run && run->hitSound)
        if (engine::AudioSource* source = run->_sound_audio_source.get())
            source->PlayOneShot(run->hitSound);
    StartCoroutine(death_camera());
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
        if (engine::Text* text = hud->_deaths_count_text.get()) {
            // The number on screen is itself the counter: "3" is parsed and written back as "4".
            // Empty or non-numeric text leaves count at 0 and so becomes "1".
            const std::string& shown = text->text();
            int count = 0;
            std::from_chars(shown.data(), shown.data() + shown.size(), count);
            text->SetText(std::to_string(count + 1));
        }
}

void GameLevelManagerController::crashDelay() {
    GameManager* run = GameManager::instance.get();
    if (!run) return;
    // The first and second crash respawn the bike; the third opens the revive panel, which sets
    // the count back to 0 so that the cycle starts over.
    ++run->tutorialCount;
    if (run->tutorialCount < 3)
        run->_bike_spawn();
    else
        OnRevivePanel();
    if (NewObjectiveManagerForContracts* contracts = NewObjectiveManagerForContracts::ins.get())
        contracts->CheckForCurrentLevelObjectives();
}

void GameLevelManagerController::OnRevivePanel() {
    GameManager* run = GameManager::instance.get();
    if (!run) return;
    run->isDead = true;
    if (run->reviveVideoPanel) run->reviveVideoPanel();
    run->tutorialCount = 0;
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
        if (engine::GameObject* root = hud->_HUD.get()) root->SetActive(false);
    if (SoundManager* sounds = SoundManager::ins.get()) sounds->OffSounds(false);
    // The listener volume is global and stays at zero after this; Awake sets it from the
    // preferences again.
    engine::AudioListener::volume = 0;
}

engine::Routine GameLevelManagerController::death_camera() {
    while (true) {
        SmoothFollow* camera = _smooth_follow.get();
        // The blend heads for a distance of 1.25, so it never falls below 0.5 by itself. The loop
        // runs until the camera is gone, isCamDtisance is set or other code shortens the distance.
        if (!camera || camera->distance < 0.5f || BodyTrigger::isCamDtisance) co_return;
        // Half the frame time is the blend factor, so the camera eases in: with a 0.02 s frame t
        // is 0.01, and a distance of 5.25 becomes 5.21.
        const float t = engine::Time::deltaTime() * 0.5f;
        camera->distance = engine::Mathf::Lerp(camera->distance, 1.25f, t);
        camera->_offset_height = engine::Mathf::Lerp(camera->_offset_height, 1.75f, t);
        co_await engine::NextFrame{};
    }
}

void GameLevelManagerController::CameraEnalbelDisable(bool isCameraEnable) {
    if (SmoothFollow* camera = _smooth_follow.get()) camera->SetEnabled(isCameraEnable);
}

// Loads nothing: it only removes the bike, if there is one, and ignores the index. Skip comes
// through here too.
void GameLevelManagerController::loadCustomLevel(int /*index*/) {
    if (engine::GameObject* player = _player.get()) engine::Destroy(player);
}

void GameLevelManagerController::Skip() {
    loadCustomLevel(0);
}

}  // namespace game
