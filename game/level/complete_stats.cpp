/*
 * Runs the screen after a finished level: it works out the cash reward, shows the stars and sums,
 * and takes the player to the next level, a rematch or the menu. Awake registers the video reward
 * handlers and picks the panel, and OnEnable computes and pays the reward. Scene changes are
 * scheduled with Invoke after a loading screen is put up. LoadNextLevelCheckMultiplayer chooses
 * the destination and advances the selection in the record, handing over to EndOfMode after a
 * mode's last level. The isHome flag lets that same decision run without loading a level when the
 * player leaves for the menu.
 */
#include "game/level/complete_stats.h"

#include <cstdio>
#include <exception>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/content/content_data_container.h"
#include "game/content/dependencies_manager_gameplay.h"
#include "game/level/contract_list.h"
#include "game/level/game_manager.h"
#include "game/level/loading_panel.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/sound_manager.h"
#include "game/menus/mode_manager.h"
#include "game/menus/new_mode_manager.h"
#include "game/multiplayer/multiplayer_complete_stats.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/custom_events_manager.h"

namespace game {

// The content checks are called through these pointers, so they can be replaced without touching
// the code that decides the next level.
bool (*CompleteStats::environmentPresent)(int) = &ContentDataContainer::EnvironmentPresent;
bool (*CompleteStats::canDownloadData)() = [] { return ContentDataContainer::canDownloadData; };
engine::Ref<CompleteStats> CompleteStats::insCompleteStats;

namespace {
constexpr int kBetRace = 4;
constexpr int kMenuScene = 1;
// An environment's scene is this number plus its index, so environment 2 is scene 6.
constexpr int kFirstDesertScene = 4;
constexpr float kLoadDelay = 1.1f;
constexpr const char* kEpisodeBonus = "EPISODE BONUS : ";

std::string Plain(float v) {
    char buf[32];
    // The g format drops trailing zeros: 1250 prints as 1250 and 1250.5 as 1250.5. From ten
    // million on it switches to exponent form.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Compute is fed from these counters, so flips left in them would be paid again after the next
// run.
void ZeroRunCounters() {
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get()) {
        hud->_front_flip = 0;
        hud->_back_flips = 0;
    }
}

void DestroyPlayerBike() {
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        engine::Destroy(bike->gameObject());
}

// The rewarded-video branches this screen owns.
bool GrantDoubleCash() {
    CompleteStats* s = CompleteStats::insCompleteStats.get();
    if (!s || !CompleteStats::isCashDoublerClicked) return false;
    // Cleared before paying, so one video pays once: a second call finds the flag down and returns
    // false.
    CompleteStats::isCashDoublerClicked = false;
    s->DoubleRewardGiven();
    if (engine::Button* b = s->doubleButton.get()) b->gameObject()->SetActive(false);
    return true;
}
// Works only after FreeRematch has raised the flag, and lowers it before restarting, so one video
// gives one rematch.
bool GrantFreeRematch() {
    CompleteStats* s = CompleteStats::insCompleteStats.get();
    if (!s || !s->isFreeRematch) return false;
    s->isFreeRematch = false;
    s->RestartFunction();
    if (MultiplayerCompleteStats* result = MultiplayerCompleteStats::ins.get())
        if (engine::GameObject* notice = result->notEnoughCash.get()) notice->SetActive(false);
    return true;
}
bool NoDoubleCashVideo() {
    CompleteStats* s = CompleteStats::insCompleteStats.get();
    if (!s || !CompleteStats::isCashDoublerClicked) return false;
    if (engine::GameObject* n = s->noVideoAvailable.get()) n->SetActive(true);
    return true;
}
}  // namespace

CompleteStats::CompleteStats() : prefManager(&PrefrencesManager::Shared()) {}

// Two front flips and one back flip give 300, a draw of 4 gives 400, and an air time of 7.9 is cut
// to 7 and gives 210. With a crash line of 50 the total is 960.
CompleteStats::Breakdown CompleteStats::Compute(int frontFlips, int backFlips, float totalAirTime,
                                                int episodeDraw, float crashLine) {
    Breakdown b;
    b.flips = static_cast<float>(frontFlips + backFlips) * 100;
    b.episode = static_cast<float>(episodeDraw) * 100;
    b.air = static_cast<float>(static_cast<int>(totalAirTime) * 30);
    b.total = crashLine + (b.episode + b.flips + b.air);
    return b;
}

void CompleteStats::Awake() {
    engine::AudioListener::volume = prefManager->volumeSettings.gameVolume;
    // The handlers registered below are free functions that find the screen through this reference
    // and return false when it is empty.
    insCompleteStats = this;
    totalStars = 0;
    isSeecondPanelActive = isRateUsActive = isHome = false;
    _ads_manager::SetRewardBranch(RewardBranch::isCashDoublerClicked, &GrantDoubleCash);
    _ads_manager::SetRewardBranch(RewardBranch::isFreeRematch, &GrantFreeRematch);
    _ads_manager::SetNoVideoNotice(NoVideoNotice::completeScreen, &NoDoubleCashVideo);
    Invoke(&CompleteStats::EnableSecondPanelForComplete, 0.2f);
    const bool betRace = prefManager->lastSelectedMode == kBetRace;
    if (engine::GameObject* s = starsPanel.get()) s->SetActive(!betRace);
    if (engine::GameObject* m = multiplayerPanel.get()) m->SetActive(betRace);
    if (CustomEventsManager* events = CustomEventsManager::Instance())
        events->AnyLevelCompleteEvent();
    if (Analytics_Manager* a = Analytics_Manager::Instance())
        a->UserTrackingFunnel("UniqueLevel" + std::to_string(prefManager->uniqueLevels + 1));
}

// The shown_ flag makes the reward a single payment: without it, hiding and showing the screen
// again would pay once more. A bet race leaves before any stars or cash are worked out.
void CompleteStats::OnEnable() {
    PrefrencesManager& p = *prefManager;
    if (shown_ || p.lastSelectedMode == kBetRace) return;
    shown_ = true;
    totalStars = 0;
    // At most three entries are read, and only a value of 1 counts as a star. Without a star
    // record the total stays 0.
    if (const Star* s = SelectedLevelStar(p))
        for (std::size_t i = 0; i < 3 && i < s->star.size(); ++i)
            totalStars += s->star[i] == 1;
    // With two stars, objects 0 and 1 are on and object 2 is off.
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* o = totalCompleteStarsEnd[static_cast<std::size_t>(i)].get())
            o->SetActive(i < totalStars);
    episodeNumber = kEpisodeBonus;
    if (engine::Text* t = Episode_No_Text.get())
        t->SetText(episodeNumber + std::to_string(p.lastSelecteLevel + 1));
    const NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    // A missing HUD counts as no flips and no air time; the episode bonus and the crash line still
    // pay.
    const Breakdown b =
        Compute(hud ? hud->_front_flip : 0, hud ? hud->_back_flips : 0, hud ? hud->totalAirTime : 0,
                engine::Random::Shared().Range(2, 11), _current_crash);
    _current_flips = b.flips;
    _current_episode = b.episode;
    _current_total = b.total;
    const std::pair<const engine::Ref<engine::Text>*, float> lines[] = {
        {&_current_episode_text, b.episode},
        {&_current_flips_text, b.flips},
        {&_current_INAIR_text, b.air},
        {&_current_crash_text, _current_crash},
        {&_current_total_text, b.total}};
    for (const auto& [text, value] : lines)
        if (engine::Text* t = text->get()) t->SetText(Plain(value));
    // The fraction is cut off, just as DoubleRewardGiven does, so both payments are equal.
    p.currentCash.cash += static_cast<int>(_current_total);
}

void CompleteStats::EnableSecondPanelForComplete() {
    isSeecondPanelActive = true;
}

void CompleteStats::SkipAnimationComplete() {
    if (engine::Animator* a = whatYouDidAnim.get()) a->Play("completeAnimation", -1, 0);
}

void CompleteStats::DoubleCashRewardedCallingFunc() {
    // Raised before the video is requested, because GrantDoubleCash refuses to pay without it.
    isCashDoublerClicked = true;
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

// OnEnable has already paid the total once, so a single further payment doubles it: for 960 the
// label shows 1920 and another 960 is added. The record is saved at once.
void CompleteStats::DoubleRewardGiven() {
    if (engine::Button* b = doubleButton.get()) b->gameObject()->SetActive(false);
    if (engine::GameObject* r = rewardClaimedText.get()) r->SetActive(true);
    const int total = static_cast<int>(_current_total);
    if (engine::Text* t = _current_total_text.get()) t->SetText(std::to_string(2 * total));
    prefManager->currentCash.cash += total;
    SaveProgress(*prefManager);
}

void CompleteStats::FreeRematch() {
    isFreeRematch = true;
    // Lowered so that a video watched for a rematch cannot pay double cash as well.
    isCashDoublerClicked = false;
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

void CompleteStats::ShowLoading() {
    GameManager* run = GameManager::instance.get();
    if (run && run->loadingPanel)
        run->loadingPanel();
    else
        LoadingPanel::Build();
}

void CompleteStats::NextLevelClickedFunction() {
    ShowLoading();
    // Only hidden at this point; CompleteNextLevelLoad destroys it, and that step is put off when
    // the rating prompt comes up.
    if (BikeController* bike = Singleton<BikeController>::instance.get())
        bike->gameObject()->SetActive(false);
    if (SoundManager* s = SoundManager::ins.get()) {
        s->OffSounds(true);
        s->stopSounds();
    }
    ZeroRunCounters();
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get()) {
        if (engine::Text* t = hud->_deaths_count_text.get()) t->SetText("0");
        hud->_play_time = 0;
    }
    const PrefrencesManager& p = *prefManager;
    const int L = p.lastSelecteLevel;
    GameManager* run = GameManager::instance.get();
    // A prompt that was never set on the run could not answer: go straight on then.
    if ((L == 6 || L == 11 || L == 17) && p.isRateUsClicked == 0 && run && run->rateUsPanel) {
        // On this path the two calls at the end of the method are not made, so the move to the
        // next level waits for the prompt. The indices 6, 11 and 17 are levels 7, 12 and 18 as
        // shown to the player.
        isRateUsActive = true;
        run->rateUsPanel();
        return;
    }
    CompleteNextLevelLoad();
    LoadNextLevelCheckMultiplayer();
}

void CompleteStats::CompleteNextLevelLoad() {
    DestroyPlayerBike();
    if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(true);
}

// On the way to the menu nothing is scheduled, so no level load competes with the menu's. The
// caller has already advanced the record by then.
void CompleteStats::ScheduleScene(int buildIndex) {
    if (isHome) return;
    levelLoadingNum = buildIndex;
    Invoke(&CompleteStats::LoadingNextLevelScene, kLoadDelay);
}

void CompleteStats::LoadingNextLevelScene() {
    engine::Scenes::LoadScene(levelLoadingNum);
    SaveProgress(*prefManager);
}

void CompleteStats::LoadNextLevelCheckMultiplayer() {
    if (engine::AudioSource* s = source.get()) s->Play();
    PrefrencesManager& p = *prefManager;
    SaveProgress(p);
    const int e = p.lastSelecteEnvironment;
    const int L = p.lastSelecteLevel;
    // Each environment's last level index, and the environment that follows it (-1: the mode
    // ends there). The desert leads to the lava and the lava to the snow, downloaded first
    // when their content is not on the device.
    struct Next {
        int lastLevel, environment;
    };
    // Indexed by the current environment. From environment 0, level 3 leads to level 4 in scene 4,
    // while level 19 leads to environment 1, level 0, in scene 4 + 1 = 5.
    static constexpr Next kNext[] = {{19, 1}, {9, 2}, {9, -1}, {1, -1}};
    // Guards the table lookup below; an environment out of range ends here with the record saved
    // and no scene scheduled.
    if (e < 0 || e > 3) return;
    const Next next = kNext[e];
    if (L < next.lastLevel) {
        p.lastSelecteLevel = L + 1;
        ScheduleScene(kFirstDesertScene + e);
        return;
    }
    if (next.environment < 0) {
        EndOfMode();
        return;
    }
    // The selection is not advanced while the content is missing, so the record keeps pointing at
    // the level just finished.
    if (!environmentPresent(next.environment)) {
        DownloadStep(next.environment == 1);
        return;
    }
    if (next.environment == 2 && p.lastSelectedMode == 2) {
        ModeManager::isEasyMode = true;
        ModeManager::isMultiplayerMode = true;
    }
    p.lastSelecteEnvironment = next.environment;
    // Modes count from 1 and the list from 0, hence the minus one. A missing entry makes at()
    // throw, which HomeFunction catches.
    p.mode.at(static_cast<std::size_t>(p.lastSelectedMode - 1))
        .enviroment.at(static_cast<std::size_t>(next.environment))
        .environmentUnlocked = 1;
    p.lastSelecteLevel = 0;
    ScheduleScene(kFirstDesertScene + next.environment);
}

// Without the ads service, a connection or permission to download, the missing environment is
// passed over and the next mode is tried after the usual delay. Otherwise the download screen
// opens, and showForLava tells its controller which of the two environments is wanted.
void CompleteStats::DownloadStep(bool lava) {
    _ads_manager* ads = _ads_manager::Instance();
    if (!ads || !ads->isUserHaveInternet || !canDownloadData()) {
        Invoke(&CompleteStats::NextModeAfterContentNotInstalled, kLoadDelay);
        return;
    }
    DependenciesManagerGameplay* d = dependency.get();
    if (d)
        if (engine::GameObject* n = d->noInternetConnection.get()) n->SetActive(false);
    if (engine::GameObject* screen = dependeciesManager.get()) screen->SetActive(true);
    if (d) {
        d->showDownloadedRatio = true;
        d->showForLava = lava;
    }
}

void CompleteStats::LeaveForTheMenuWithModes() {
    // HomeFunction schedules the menu itself, so a second load is added only when the player did
    // not come that way.
    if (!isHome) Invoke(&CompleteStats::EnableLoadingHomeFunction, kLoadDelay);
    NewModeManager::isModeSelectionShouldEnabled = true;
}

// Finishing a mode unlocks it and the one after it: mode 1 unlocks 1 and 2, and mode 3 just
// itself. Other modes unlock nothing.
void CompleteStats::EndOfMode() {
    PrefrencesManager& p = *prefManager;
    const int mode = p.lastSelectedMode;
    auto unlock = [&](int m) { p.mode.at(static_cast<std::size_t>(m - 1)).modeUnlocked = 1; };
    if (mode == 1) {
        unlock(1);
        unlock(2);
    } else if (mode == 2) {
        unlock(2);
        unlock(3);
    } else if (mode == 3) {
        unlock(3);
    }
    GoOnToTheNextMode();
}

// Returns whether there was somewhere to go. Modes 1 and 2 lead to the first level of the next
// mode, so mode 1 becomes mode 2, environment 0, level 0, in scene 4. Mode 3 leads to the menu,
// and any other mode gives false.
bool CompleteStats::GoOnToTheNextMode() {
    PrefrencesManager& p = *prefManager;
    const int mode = p.lastSelectedMode;
    if (mode == 1 || mode == 2) {
        p.lastSelectedMode = mode + 1;
        p.lastSelecteLevel = 0;
        p.lastSelecteEnvironment = 0;
        ScheduleScene(kFirstDesertScene);
        return true;
    }
    if (mode == 3) {
        LeaveForTheMenuWithModes();
        return true;
    }
    return false;
}

void CompleteStats::NextModeAfterContentNotInstalled() {
    // With nowhere to go on to, the download screen is closed again and the connection notice
    // switched on.
    if (!GoOnToTheNextMode()) {
        DependenciesManagerGameplay* d = dependency.get();
        if (d)
            if (engine::GameObject* n = d->noInternetConnection.get()) n->SetActive(true);
        if (engine::GameObject* screen = dependeciesManager.get()) screen->SetActive(false);
        if (d) d->showDownloadedRatio = false;
    }
}

// Leaves the selected environment and level alone, so the delayed reload of the active scene
// starts the same level again.
void CompleteStats::RestartFunction() {
    if (engine::AudioSource* s = source.get()) s->Play();
    ShowLoading();
    engine::Time::SetTimeScale(1);
    NewModeManager::isModeSelectionShouldEnabled = false;
    ZeroRunCounters();
    if (GameManager* run = GameManager::instance.get()) run->resetObjects.clear();
    if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(false);
    Invoke(&CompleteStats::EnableLoadingFunction, 1.2f);
}

void CompleteStats::EnableLoadingFunction() {
    engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
    engine::Destroy(gameObject());
}

void CompleteStats::HomeFunction() {
    if (engine::AudioSource* s = source.get()) s->Play();
    ShowLoading();
    engine::Time::SetTimeScale(1);
    ZeroRunCounters();
    const bool betRace = prefManager->lastSelectedMode == kBetRace;
    // Set before the decision below, which still advances the record to the next level while
    // ScheduleScene, seeing this flag, loads nothing.
    isHome = !betRace;
    NewModeManager::isModeSelectionShouldEnabled = betRace;
    try {
        LoadNextLevelCheckMultiplayer();
    } catch (const std::exception&) {
        // A record without the next entry still goes home.
    }
    // The decision saved before it advanced; keep the advanced selection too.
    SaveProgress(*prefManager);
    DestroyPlayerBike();
    Invoke(&CompleteStats::EnableLoadingHomeFunction, kLoadDelay);
}

void CompleteStats::EnableLoadingHomeFunction() {
    engine::Time::SetTimeScale(1);
    engine::Scenes::LoadScene(kMenuScene);
}

}  // namespace game
