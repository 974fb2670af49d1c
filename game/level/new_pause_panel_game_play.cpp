/*
 * Halts the run while the pause screen is open and carries out the player's choice to resume,
 * restart or go home. Build wires the widgets on an inactive object and then wakes it; Awake stops
 * time, and Update keeps it stopped until `leaving_` is set. Resume undoes the pause and destroys
 * the screen at once. Restart and Home put up a loading overlay and load a scene after a delay, so
 * the screen has to live until then. The run's state is reached through shared instances, most of
 * which are checked for null before use.
 */
#include "game/level/new_pause_panel_game_play.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/audio/sound_source.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bikesound.h"
#include "game/level/contract_list.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/loading_panel.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/screen_look.h"
#include "game/level/sound_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<NewPausePanelGamePlay> NewPausePanelGamePlay::ins;

namespace {
// Seconds between the choice and the scene load, during which the loading overlay is up.
constexpr float kLoadDelay = 1.1f;
constexpr int kMenuScene = 1;

// Used when the run is given up, by Restart and Home. Resume leaves the counts alone because the
// same run goes on.
void ZeroFlips() {
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get()) {
        hud->_front_flip = 0;
        hud->_back_flips = 0;
    }
}
}  // namespace

NewPausePanelGamePlay::NewPausePanelGamePlay() : prefManager(&PrefrencesManager::Shared()) {}

void NewPausePanelGamePlay::Awake() {
    ins = this;
    // Runs as Build activates the object, so the game is already halted when Build returns.
    engine::Time::SetTimeScale(0);
}

void NewPausePanelGamePlay::Start() {
    engine::AudioListener::volume = prefManager->volumeSettings.gameVolume;
    pausePanelRefference = gameObject();
    // Without a selected level the contract rows stay as Build made them.
    if (const Star* s = SelectedLevelStar(*prefManager)) {
        try {
            FillContractList(*s, contractObjective, completedNotCompleted, tickObjectives,
                             crossObjectives);
        } catch (const std::exception&) {
            // A level with fewer contracts lists what it has.
        }
    }
    // Covers the first four engine sounds at most, fewer if the list is shorter. They are turned
    // down to 0, not stopped.
    if (Bikesound* sound = Bikesound::BikesoundInstance.get())
        for (std::size_t i = 0; i < sound->enginesounds.size() && i < 4; ++i)
            if (engine::AudioSource* a = sound->enginesounds[i].source.get()) a->volume = 0;
}

void NewPausePanelGamePlay::Update() {
    // Whatever else sets the time scale (the out-of-focus crawl coming back), the game stays
    // halted until the player leaves the screen.
    if (!leaving_) engine::Time::SetTimeScale(0);
}

// Puts back what the pause changed: time, the audio listener, the rain, the sounds and the music.
// Each part is skipped if its owner is gone, so it also works in a scene without a display or
// level manager.
void NewPausePanelGamePlay::ResumeFunction() {
    engine::Time::SetTimeScale(1);
    leaving_ = true;
    if (engine::AudioSource* s = source.get()) s->Play();
    engine::AudioListener::pause = false;
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    if (hud) NewGamePlayPanel::isPause = false;
    if (GameLevelManagerController* level = GameLevelManagerController::ins.get())
        if (engine::GameObject* rain = level->stopRain.get()) rain->SetActive(true);
    if (SoundManager* s = SoundManager::ins.get()) s->OnSounds(false);
    if (hud)
        if (engine::AudioSource* music = hud->gamePlayAudio.get()) music->UnPause();
    Motorcycle_Controller_AI::PlayEverySound();
    // The other two choices keep the object alive because their delayed call belongs to it; here
    // nothing is pending.
    engine::Destroy(gameObject());
}

void NewPausePanelGamePlay::ShowLoading() {
    GameManager* run = GameManager::instance.get();
    // The run's own loading panel is preferred; the stock one is used when there is no run or it
    // has no panel set.
    engine::GameObject* overlay =
        run && run->loadingPanel ? run->loadingPanel() : LoadingPanel::Build();
    loadingRefference = overlay;
}

// Restores time and sets `leaving_`, then schedules the reload. The overlay covers the wait while
// the flip counts and the run's reset list are cleared.
void NewPausePanelGamePlay::RestartFunction() {
    engine::Time::SetTimeScale(1);
    leaving_ = true;
    Invoke(&NewPausePanelGamePlay::EnableLoadingFunction, kLoadDelay);
    if (engine::AudioSource* s = source.get()) s->Play();
    ShowLoading();
    ZeroFlips();
    if (GameManager* run = GameManager::instance.get()) run->resetObjects.clear();
    if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(false);
}

void NewPausePanelGamePlay::EnableLoadingFunction() {
    // Set again because something else may have changed the scale during the delay.
    engine::Time::SetTimeScale(1);
    engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
}

void NewPausePanelGamePlay::HomeFunction() {
    engine::Time::SetTimeScale(1);
    leaving_ = true;
    if (engine::AudioSource* s = source.get()) s->Play();
    char line[32];
    // `%g` drops trailing zeros, so a scale of 1 is logged as "Home1". The size limit keeps the
    // text within the buffer.
    std::snprintf(line, sizeof line, "Home%g", static_cast<double>(engine::Time::timeScale()));
    engine::Log(line);
    // The flag is static and would otherwise carry over into the menu scene.
    engine::AudioListener::pause = false;
    ZeroFlips();
    prefManager->lastSelecteLevel = 0;
    ShowLoading();
    Invoke(&NewPausePanelGamePlay::EnableLoadingHomeFunction, kLoadDelay);
}

void NewPausePanelGamePlay::EnableLoadingHomeFunction() {
    engine::Time::SetTimeScale(1);
    engine::Scenes::LoadScene(kMenuScene);
    // The bike is reached through its singleton and destroyed explicitly, not left to the scene
    // change.
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        engine::Destroy(bike->gameObject());
    engine::Destroy(gameObject());
}

engine::GameObject* NewPausePanelGamePlay::Build() {
    namespace uf = engine::ui_factory;
    using engine::Color;
    using engine::UiIcon;
    engine::Canvas* canvas = uf::CreateCanvas("PausePanel", 40);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);  // wired first, then woken
    look::Veil(root->transform());
    engine::GameObject* panel =
        look::Panel(root->transform(), "Panel", "PAUSED", {780, 560}, look::kBlue);
    uf::RectOf(panel)->anchoredPosition = {0, 20};
    look::PopInOnOpen(panel);
    auto* pause = root->AddComponent<NewPausePanelGamePlay>();

    engine::Text* header = look::Label(panel->transform(), "ContractsHeader", "CONTRACTS", 30,
                                       look::kGold, engine::TextAnchor::MiddleLeft);
    uf::RectOf(header->gameObject())->Place({0, 1}, {40, -100}, {400, 40});
    // Rows go down at y -150, -226 and -302, 64 high with a gap of 12. Unlike the rows of the
    // riding display, these also use the state text.
    for (int i = 0; i < 3; ++i) {
        look::ContractRow row = look::MakeContractRow(
            panel->transform(), "Contract" + std::to_string(i + 1), {700, 64}, true);
        uf::RectOf(row.line)->Place({0.5f, 1}, {0, -150.0f - 76.0f * static_cast<float>(i)},
                                    {700, 64});
        pause->contractObjective[static_cast<std::size_t>(i)] = row.text;
        pause->completedNotCompleted[static_cast<std::size_t>(i)] = row.state;
        pause->tickObjectives[static_cast<std::size_t>(i)] = row.tick;
        pause->crossObjectives[static_cast<std::size_t>(i)] = row.cross;
    }

    // One entry for each button, with the method to call as a member pointer, so the loop below
    // can wire all three alike.
    struct Choice {
        const char* name;
        const char* label;
        UiIcon icon;
        Color color;
        float x, size;
        void (NewPausePanelGamePlay::*action)();
    };
    const Choice choices[] = {
        {"Home", "HOME", UiIcon::Home, look::kBlue, -230, 110,
         &NewPausePanelGamePlay::HomeFunction},
        {"Restart", "RESTART", UiIcon::Restart, look::kOrange, 0, 110,
         &NewPausePanelGamePlay::RestartFunction},
        {"Resume", "RESUME", UiIcon::Play, look::kGreen, 230, 130,
         &NewPausePanelGamePlay::ResumeFunction},
    };
    engine::Ref<NewPausePanelGamePlay> self(pause);
    for (const Choice& c : choices) {
        engine::Button* b = look::IconButton(panel->transform(), c.name, c.icon, c.color, c.size);
        uf::RectOf(b->gameObject())->Place({0.5f, 0}, {c.x, 70}, {c.size, c.size});
        // The action is copied into the handler because `c` refers to a local array that is gone
        // once Build returns.
        b->onClick.AddListener([self, action = c.action] {
            if (NewPausePanelGamePlay* p = self.get()) (p->*action)();
        });
        engine::Text* l =
            look::Label(panel->transform(), std::string(c.name) + "Label", c.label, 24);
        uf::RectOf(l->gameObject())->Place({0.5f, 0}, {c.x, 30}, {200, 34});
    }
    auto* click = AddSoundSource(root, "click");
    pause->source = click;
    // Awake runs here, so the fields and the click sound have to be set before this line.
    root->SetActive(true);
    return root;
}

}  // namespace game
