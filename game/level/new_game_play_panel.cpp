#include "game/level/new_game_play_panel.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/window/input.h"
#include "game/bike/bike_controller.h"
#include "game/bike/input.h"
#include "game/level/contract_list.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/level/new_pause_panel_game_play.h"
#include "game/level/sound_manager.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/custom_events_manager.h"
#include "game/services/video_reel_screen.h"

namespace game {

engine::Ref<NewGamePlayPanel> NewGamePlayPanel::instanceGamePlay;

namespace {
constexpr int kBetRace = 4;
constexpr int kSnow = 2;
// Level 16 skips its countdown by itself; levels 16 and 20 never offer the skip button.
constexpr int kSelfSkippingLevel = 15;
constexpr int kNoSkipLevel = 19;
constexpr float kRunMusicDelay = 1.2f;
constexpr float kPauseSettle = 0.15f;

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void PlayUnlessPlaying(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get(); a && !a->isPlaying()) a->Play();
}
void Play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->Play();
}
// Joins pieces one append at a time (GCC 12 misreads `"x" + std::string` as an overlapping copy).
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}
GameLevelManagerController* LevelController() {
    return GameLevelManagerController::ins.get();
}
void EvaluateContracts() {
    if (NewObjectiveManagerForContracts* c = NewObjectiveManagerForContracts::ins.get())
        c->CheckForCurrentLevelObjectives();
}
void Funnel(const std::string& name) {
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->UserTrackingFunnel(name);
}
}  // namespace

NewGamePlayPanel::NewGamePlayPanel() : prefManager(&PrefrencesManager::Shared()) {}

int NewGamePlayPanel::AirMultiplier(float airSeconds) {
    return static_cast<int>(airSeconds) + 1;
}

std::string NewGamePlayPanel::AirBonusText(float airSeconds) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.0f",
                  static_cast<double>(airSeconds * static_cast<float>(AirMultiplier(airSeconds))));
    return buf;
}

std::string NewGamePlayPanel::AirMultiplierText(float airSeconds) {
    const int m = AirMultiplier(airSeconds);
    return m > 1 ? Cat({"X", std::to_string(m)}) : std::string();
}

const char* NewGamePlayPanel::EnvironmentName(int environment) {
    if (environment == 0) return "SAHARA DESERT";
    if (environment == 1) return "VOLCANIC LAVA";
    if (environment == 3) return "NIGHT CITY";  // as its card in the menu names it
    // The snow's banner name is its own text, not the "ATLANTIC SNOW" of its card and unlock
    // offer: both are the game's wording, each where it stands.
    return "ICELANDIC SNOW";
}

const Star* NewGamePlayPanel::LevelStars() const {
    return SelectedLevelStar(*prefManager);
}

void NewGamePlayPanel::Awake() {
    const PrefrencesManager& p = *prefManager;
    isPause = false;
    engine::AudioListener::pause = false;
    if (engine::AudioSource* music = gamePlayAudio.get())
        music->volume = std::max(0.0f, p.volumeSettings.MusicFraction() - 0.18f);
    engine::AudioListener::volume = p.volumeSettings.gameVolume;
    totalAirTime = 0;
    instanceGamePlay = this;
    if (!playStartSequence) {
        Show(_HUD, true);
        Show(startingContract, false);
        Show(_count_down_panel, false);
        Show(tapToSkip, false);
        return;
    }
    Show(_HUD, false);
    Show(startingContract, true);
    Invoke(&NewGamePlayPanel::SendAnalyticsEventsOnStart, 1.8f);
    if (engine::Text* t = episodeNumberText.get())
        t->SetText(Cat({" ", std::to_string(p.lastSelecteLevel + 1)}));
    if (engine::Text* t = environmentNameTxt.get())
        t->SetText(EnvironmentName(p.lastSelecteEnvironment));
    _collectables_index = 0;
    if (p.lastSelecteEnvironment == kSnow)
        if (engine::Button* n = N2O.get()) n->gameObject()->SetActive(false);
    for (const auto& point : _canvas_points)
        if (engine::Transform* t = point.get())
            if (auto* a = t->gameObject()->GetComponent<engine::Animator>()) a->SetTrigger("reset");
    // Room now for what the countdown and the run write: the level's contract texts, the
    // countdowns' handles.
    if (const Star* stars = LevelStars()) {
        std::size_t longest = 0;
        for (const std::string& text : stars->contractText)
            longest = std::max(longest, text.size());
        for (std::size_t i = 0; i < 3; ++i) {
            if (engine::Text* t = contractsssObjective[i].get()) t->ReserveText(longest);
            if (engine::Text* t = contractsssObjectiveRunTime[i].get()) t->ReserveText(longest);
        }
    }
    countdowns_.reserve(2);  // Start and the call below each start one
    Invoke(&NewGamePlayPanel::FirstActiveStep, 1.0f);
    if (CustomEventsManager* events = CustomEventsManager::Instance()) events->AnyLevelStartEvent();
    const bool betRace = p.lastSelectedMode == kBetRace;
    Show(pauseButton, !betRace);
    Show(leaveGameButton, betRace);
    Show(startingContract, !betRace);
}

void NewGamePlayPanel::Start() {
    if (!playStartSequence) {
        if (GameManager* run = GameManager::instance.get()) run->isStart = true;
        return;
    }
    FirstActiveStep();
}

void NewGamePlayPanel::FirstActiveStep() {
    try {
        if (prefManager->lastSelectedMode != kBetRace) {
            const Star* s = LevelStars();
            for (std::size_t i = 0; i < 3 && s; ++i) {
                static const std::string kNoText;  // both sides lvalues: no copy is made
                const std::string& text = i < s->contractText.size() ? s->contractText[i] : kNoText;
                if (engine::Text* t = contractsssObjective[i].get()) t->SetText(text);
                if (engine::Text* t = contractsssObjectiveRunTime[i].get()) t->SetText(text);
                const bool earned = s->star.at(i) == 1;
                Show(tickObjectives[i], earned);
                Show(tickObjectivesRunTime[i], earned);
                Show(crossObjectives[i], !earned);
            }
        } else if (Analytics_Manager* a = Analytics_Manager::Instance()) {
            a->RaceStartMultiplayer();
        }
        countdowns_.push_back(StartCoroutine(CountDown()));
    } catch (const std::exception&) {
        // A record without this level's contracts: the countdown does not run.
    }
}

engine::Routine NewGamePlayPanel::CountDown() {
    const PrefrencesManager& p = *prefManager;
    if (p.lastSelectedMode != kBetRace) Show(startingContract, true);
    co_await engine::WaitForSeconds(secoonds);
    GameManager* run = GameManager::instance.get();
    if (run) PlayUnlessPlaying(run->_bike_start_sound);
    if (p.lastSelecteLevel == kSelfSkippingLevel) {
        Show(tapToSkip, false);
        Show(_count_down_panel, false);
        TaptoSkipButton();
        co_return;
    }
    Show(_count_down_panel, true);
    co_await engine::WaitForSeconds(secoonds1);
    Show(startingContract, false);
    Show(_HUD, true);
    if (p.lastSelecteLevel > 0)
        if (GameLevelManagerController* level = LevelController())
            if (LevelManager* l = level->_level_manager.get())
                if (engine::Animator* gate = l->start_point.get()) gate->SetTrigger("play");
    Play(gamePlayAudio);
    run = GameManager::instance.get();
    if (run) {
        run->isStart = true;
        PlayUnlessPlaying(run->_sound_audio_source);
    }
    if (GameLevelManagerController* level = GameLevelManagerController::ins.get())
        level->AfterCountDown();
    Show(tapToSkip, false);
    co_await engine::WaitForSeconds(kRunMusicDelay);
    Show(_count_down_panel, false);
    if ((run = GameManager::instance.get())) Play(run->_music_audio_source);
}

void NewGamePlayPanel::SendAnalyticsEventsOnStart() {
    const int level = prefManager->lastSelecteLevel;
    if (level != kSelfSkippingLevel && level != kNoSkipLevel)
        if (engine::GameObject* t = tapToSkip.get(); t && !t->activeSelf()) t->SetActive(true);
    if (Analytics_Manager* a = Analytics_Manager::Instance()) a->SetLevelStartEvent(level + 1);
}

void NewGamePlayPanel::TaptoSkipButton() {
    try {
        if (BikeController* bike = Singleton<BikeController>::instance.get())
            if (engine::Animator* rider = bike->riderAnimator()) rider->SetSpeed(3);
        for (engine::RoutineHandle h : countdowns_)
            StopCoroutine(h);
        countdowns_.clear();
        Show(tapToSkip, false);
        Show(_HUD, true);
        if (GameLevelManagerController* level = GameLevelManagerController::ins.get())
            level->AfterCountDown();
        Play(gamePlayAudio);
        if (GameManager* run = GameManager::instance.get()) {
            run->isStart = true;
            if (run->_sound_audio_source) {
                PlayUnlessPlaying(run->_sound_audio_source);
                Play(run->_music_audio_source);
            }
        }
        Show(startingContract, false);
        Show(_count_down_panel, false);
        Invoke(&NewGamePlayPanel::ResetAnimationSpeed, 1.0f);
        Invoke(&NewGamePlayPanel::RemoveAnimationOfGo, 1.5f);
        Show(goText, true);
        Funnel(Cat({"skip_counter", std::to_string(skipCounter), "_Level",
                    std::to_string(prefManager->lastSelecteLevel + 1)}));
    } catch (const std::exception&) {
    }
}

void NewGamePlayPanel::ResetAnimationSpeed() {
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        if (engine::Animator* rider = bike->riderAnimator()) rider->SetSpeed(1);
}

void NewGamePlayPanel::RemoveAnimationOfGo() {
    Show(goText, false);
}

void NewGamePlayPanel::Front_flip_popup() {
    ++_front_flip;
    if (engine::Animator* a = _front_flip_UI.get()) a->SetTrigger("_play");
    EvaluateContracts();
}

void NewGamePlayPanel::Back_flip_popup() {
    ++_back_flips;
    if (engine::Animator* a = _back_flip_UI.get()) a->SetTrigger("_play");
    EvaluateContracts();
}

void NewGamePlayPanel::Update() {
    ToggleFromKeys();
    GameManager* run = GameManager::instance.get();
    if (run && run->isWin) return;
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!bike) return;
    engine::GameObject* popup = _in_air_game_object.get();
    engine::Animator* anim = popup ? popup->GetComponent<engine::Animator>() : nullptr;
    // A crashed bike has no wheels on the ground until its respawn: that is not air time.
    const bool inAir = bike->In_Air && !bike->isdead;
    if (inAir) {
        const float dt = engine::Time::deltaTime();
        totalAirTime += 2 * dt;
        _in_air_time += dt;
        if (anim && !anim->GetBool("isPlaying") && _in_air_time > 10) anim->SetTrigger("_enable");
        const int m = AirMultiplier(_in_air_time);
        _in_air_bonus = _in_air_time * static_cast<float>(m);
        // Texts change only when the figures they show do.
        const int bonus = static_cast<int>(std::lround(_in_air_bonus));
        if (bonus != shownBonus_)
            if (engine::Text* t = _in_air_bonus_text.get()) {
                t->SetText(AirBonusText(_in_air_time));
                shownBonus_ = bonus;
            }
        if (m != shownMultiplier_)
            if (engine::Text* t = _in_air_X_times.get()) {
                t->SetText(AirMultiplierText(_in_air_time));
                shownMultiplier_ = m;
            }
        EvaluateContracts();
    }
    if (popup && popup->activeSelf() != inAir) {
        // A hidden pop-up starts over when it shows again (its animator restarts), so it must
        // not stay marked as playing.
        if (!inAir && anim) anim->SetBool("isPlaying", false);
        popup->SetActive(inAir);
    }
}

void NewGamePlayPanel::CheckWhichContractsCompleted(int number) {
    try {
        const auto slot = static_cast<std::size_t>(number);
        engine::Text* line = contractsssObjectiveRunTime.at(slot).get();
        if (!line) return;
        if (engine::Transform* parent = line->transform()->parent())
            if (engine::Transform* grand = parent->parent()) grand->gameObject()->SetActive(true);
        const Star* s = LevelStars();
        if (!s) return;
        line->SetText(s->contractText.at(slot));
        if (s->star.at(slot) == 1) {
            Show(tickObjectivesRunTime.at(slot), true);
            PlayUnlessPlaying(taskCompletionSound);
        } else {
            Show(tickObjectivesRunTime.at(slot), false);
        }
    } catch (const std::exception&) {
    }
}

void NewGamePlayPanel::ToggleFromKeys() {
    using engine::Input;
    if (!Input::GetKeyDown(engine::KeyCode::Escape) &&
        !Input::GetButtonDown(engine::GamepadButton::Start))
        return;
    if (VideoReelScreen::AnyPlaying()) return;  // Escape closes the video instead
    if (isPause) {
        if (NewPausePanelGamePlay* p = NewPausePanelGamePlay::ins.get()) p->ResumeFunction();
    } else if (CanPause()) {
        PauseFunctionCalled();
    }
}

bool NewGamePlayPanel::CanPause() const {
    engine::GameObject* b = pauseButton.get();
    if (isPause || !b || !b->activeInHierarchy()) return false;
    // Not over the revive offer, the failed screen or the finish.
    GameManager* run = GameManager::instance.get();
    return !run || (!run->isDead && !run->isWin);
}

void NewGamePlayPanel::OnApplicationFocus(bool focused) {
    if (!focused && CanPause()) PauseFunctionCalled();
}

void NewGamePlayPanel::PauseFunctionCalled() {
    if (isPause) return;
    // Buttons held under the pause screen never see their release.
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        if (_Input* in = bike->input.get()) in->Reset();
    if (engine::AudioSource* a = gamePlayAudio.get()) a->Pause();
    if (pausePanel) pausePanel();
    Motorcycle_Controller_AI::StopEverySound();
    isPause = true;
    if (GameLevelManagerController* level = LevelController())
        if (engine::GameObject* rain = level->stopRain.get()) rain->SetActive(false);
    if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(true);
    Invoke(&NewGamePlayPanel::_paused, kPauseSettle);
    engine::AudioListener::pause = true;
    Funnel(Cat({"pause_counter", std::to_string(pauseNumber), "_Level",
                std::to_string(prefManager->lastSelecteLevel + 1)}));
}

void NewGamePlayPanel::_paused() {
    if (isPause) engine::Time::SetTimeScale(1);
}

void NewGamePlayPanel::HomeFunction() {
    GameManager* run = GameManager::instance.get();
    if (run && run->loadingPanel) run->loadingPanel();
    engine::Time::SetTimeScale(1);
    _front_flip = 0;
    _back_flips = 0;
    Invoke(&NewGamePlayPanel::EnableLoadingHomeFunction, 1.1f);
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        engine::Destroy(bike->gameObject());
}

void NewGamePlayPanel::EnableLoadingHomeFunction() {
    engine::Time::SetTimeScale(1);
    engine::Scenes::LoadScene(1);
}

}  // namespace game
