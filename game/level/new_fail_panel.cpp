#include "game/level/new_fail_panel.h"

#include <exception>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/audio/sound_source.h"
#include "game/level/contract_list.h"
#include "game/level/game_manager.h"
#include "game/level/loading_panel.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/revive_v_ideo_panel.h"
#include "game/level/screen_look.h"
#include "game/level/sound_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"

namespace game {

engine::Ref<NewFailPanel> NewFailPanel::instanceFailPanel;

namespace {
constexpr int kMenuScene = 1;

void ZeroFlips() {
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get()) {
        hud->_front_flip = 0;
        hud->_back_flips = 0;
    }
}

void Click(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->Play();
}

// A watched revive video closes the screen and revives through the offer beneath it.
bool GrantRevive() {
    NewFailPanel* screen = NewFailPanel::instanceFailPanel.get();
    if (!screen || !NewFailPanel::isRevive) return false;
    NewFailPanel::isRevive = false;
    screen->DestroyNewFailPanel();
    if (ReviveVIdeoPanel* offer = ReviveVIdeoPanel::instance.get()) offer->RevivePlayer();
    return true;
}
bool GrantSkip() {
    NewFailPanel* screen = NewFailPanel::instanceFailPanel.get();
    if (!screen || !screen->isSkilLevel) return false;
    screen->isSkilLevel = false;
    screen->SkipFunction();
    return true;
}
bool NoVideo() {
    NewFailPanel* screen = NewFailPanel::instanceFailPanel.get();
    if (!screen || (!NewFailPanel::isRevive && !screen->isSkilLevel)) return false;
    if (engine::GameObject* n = screen->noVideoAvailable.get()) {
        n->SetActive(true);
        screen->Invoke(&NewFailPanel::HideNoVideoNotice, 2.0f);
    }
    return true;
}

// The level entry of the current mode and environment, or null (the bet race has none).
Level* LevelOf(PrefrencesManager& p, int level) {
    const int m = p.lastSelectedMode - 1;
    if (m < 0 || m >= static_cast<int>(p.mode.size())) return nullptr;
    auto& envs = p.mode[static_cast<std::size_t>(m)].enviroment;
    const int e = p.lastSelecteEnvironment;
    if (e < 0 || e >= static_cast<int>(envs.size())) return nullptr;
    auto& levels = envs[static_cast<std::size_t>(e)].levels;
    if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(level)];
}
}  // namespace

NewFailPanel::NewFailPanel() : prefManager(&PrefrencesManager::Shared()) {}

void NewFailPanel::Awake() {
    instanceFailPanel = this;
    _ads_manager::SetRewardBranch(RewardBranch::failScreenRevive, &GrantRevive);
    _ads_manager::SetRewardBranch(RewardBranch::failScreenSkip, &GrantSkip);
    _ads_manager::SetNoVideoNotice(NoVideoNotice::failScreen, &NoVideo);
}

void NewFailPanel::Start() {
    engine::AudioListener::volume = prefManager->volumeSettings.gameVolume;
    if (const Star* s = SelectedLevelStar(*prefManager)) {
        try {
            FillContractList(*s, contractObjective, completedNotCompleted, tickObjectives,
                             crossObjectives);
        } catch (const std::exception&) {
            // A level with fewer contracts lists what it has.
        }
    }
    isSkilLevel = false;
    isRevive = false;
}

void NewFailPanel::HideNoVideoNotice() {
    if (engine::GameObject* n = noVideoAvailable.get()) n->SetActive(false);
}

void NewFailPanel::RevivePlayerForVideo() {
    Click(source);
    isRevive = true;
    if (GameManager* run = GameManager::instance.get()) run->isDead = false;
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

void NewFailPanel::DestroyNewFailPanel() {
    Invoke(&NewFailPanel::ReviveFunction, 0.25f);
}

void NewFailPanel::ReviveFunction() {
    try {
        engine::Time::SetTimeScale(1);
        if (GameManager* run = GameManager::instance.get()) run->isDead = false;
        engine::Destroy(gameObject());
    } catch (const std::exception&) {
    }
}

void NewFailPanel::HomeFunction() {
    Click(source);
    engine::Scenes::LoadScene(kMenuScene);
    engine::Time::SetTimeScale(1);
    engine::AudioListener::pause = false;
    ZeroFlips();
    prefManager->lastSelecteLevel = 0;
}

void NewFailPanel::ShowLoading() {
    GameManager* run = GameManager::instance.get();
    if (run && run->loadingPanel)
        run->loadingPanel();
    else
        LoadingPanel::Build();
}

void NewFailPanel::RestartFunction() {
    Click(source);
    engine::Time::SetTimeScale(1);
    GameManager* run = GameManager::instance.get();
    if (run) run->isDead = false;
    engine::Destroy(gameObject());
    ZeroFlips();
    if (run) run->resetObjects.clear();
    ShowLoading();
    if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(false);
    engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
}

void NewFailPanel::SkipLevelCallForVideo() {
    Click(source);
    isSkilLevel = true;
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

void NewFailPanel::DetroyOrDisablePanel() {
    engine::Destroy(gameObject());
    engine::Scenes::LoadScene(engine::Scenes::ActiveBuildIndex());
}

void NewFailPanel::SkipFunction() {
    Click(source);
    engine::Time::SetTimeScale(1);
    GameManager* run = GameManager::instance.get();
    if (run) run->isDead = false;
    ShowLoading();
    Invoke(&NewFailPanel::DetroyOrDisablePanel, 1.0f);

    PrefrencesManager& p = *prefManager;
    const int e = p.lastSelecteEnvironment;
    const int L = p.lastSelecteLevel;
    const int lastIndex = e == 0 ? 19 : 9;
    if (e >= 0 && e <= 2 && L < lastIndex)
        if (Level* next = LevelOf(p, L + 1)) next->levelUnlocked = 1;
    auto unlockEnvironment = [&](int env) {
        const int m = p.lastSelectedMode - 1;
        if (m >= 0 && m < static_cast<int>(p.mode.size()) &&
            env < static_cast<int>(p.mode[static_cast<std::size_t>(m)].enviroment.size()))
            p.mode[static_cast<std::size_t>(m)]
                .enviroment[static_cast<std::size_t>(env)]
                .environmentUnlocked = 1;
    };
    auto load = [](int buildIndex) { engine::Scenes::LoadScene(buildIndex); };
    if (e == 0 && L <= 18) {
        p.lastSelecteLevel = L + 1;
        load(4);
    } else if (e == 0) {
        p.lastSelecteEnvironment = 1;
        unlockEnvironment(1);
        p.lastSelecteLevel = 0;
        load(5);
    } else if (e == 1 && L <= 8) {
        p.lastSelecteLevel = L + 1;
        load(5);
    } else if (e == 1) {
        p.lastSelecteEnvironment = 2;
        unlockEnvironment(2);
        p.lastSelecteLevel = 0;
        load(6);
    } else if (e == 2 && L <= 8) {
        p.lastSelecteLevel = L + 1;
        load(6);
    } else if (e == 2) {
        const int m = p.lastSelectedMode - 1;
        if (m >= 0 && m < static_cast<int>(p.mode.size()))
            p.mode[static_cast<std::size_t>(m)].modeUnlocked = 1;
        p.lastSelecteEnvironment = 0;
        p.lastSelectedMode = 1;
        p.lastSelecteLevel = 0;
        if (run) {
            run->resetObjects.clear();
            run->isWin = false;
        }
        if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
            if (engine::Text* t = hud->_deaths_count_text.get()) t->SetText("0");
        load(kMenuScene);
    }
    // The city (and anything else) loads nothing here: the reload above restarts the level.
}

engine::GameObject* NewFailPanel::Build() {
    namespace uf = engine::ui_factory;
    using engine::Color;
    using engine::UiIcon;
    engine::Canvas* canvas = uf::CreateCanvas("FailPanel", 35);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);  // wired first, then woken
    look::Veil(root->transform(), Color(0.12f, 0, 0, 0.7f));
    engine::GameObject* panel =
        look::Panel(root->transform(), "Panel", "LEVEL FAILED", {820, 600}, look::kRed);
    uf::RectOf(panel)->anchoredPosition = {0, 10};
    // Opaque: the revive offer stays open underneath and its texts must not show through.
    if (auto* image = panel->GetComponent<engine::UiImage>()) image->color.a = 1;
    look::PopInOnOpen(panel);
    auto* screen = root->AddComponent<NewFailPanel>();
    engine::Ref<NewFailPanel> self(screen);

    engine::Text* header = look::Label(panel->transform(), "ContractsHeader", "CONTRACTS", 30,
                                       look::kGold, engine::TextAnchor::MiddleLeft);
    uf::RectOf(header->gameObject())->Place({0, 1}, {60, -100}, {400, 40});
    for (int i = 0; i < 3; ++i) {
        look::ContractRow row = look::MakeContractRow(
            panel->transform(), "Contract" + std::to_string(i + 1), {720, 64}, true);
        uf::RectOf(row.line)->Place({0.5f, 1}, {0, -150.0f - 76.0f * static_cast<float>(i)},
                                    {720, 64});
        const auto k = static_cast<std::size_t>(i);
        screen->contractObjective[k] = row.text;
        screen->completedNotCompleted[k] = row.state;
        screen->tickObjectives[k] = row.tick;
        screen->crossObjectives[k] = row.cross;
    }

    struct Choice {
        const char* name;
        const char* label;
        UiIcon icon;
        Color color;
        float x;
        void (NewFailPanel::*action)();
    };
    const Choice choices[] = {
        {"Home", "HOME", UiIcon::Home, look::kBlue, -270, &NewFailPanel::HomeFunction},
        {"Restart", "RESTART", UiIcon::Restart, look::kOrange, -90, &NewFailPanel::RestartFunction},
        {"ReviveVideo", "REVIVE", UiIcon::Play, look::kGreen, 90,
         &NewFailPanel::RevivePlayerForVideo},
        {"SkipVideo", "SKIP LEVEL", UiIcon::ArrowRight, look::kGold, 270,
         &NewFailPanel::SkipLevelCallForVideo},
    };
    for (const Choice& c : choices) {
        engine::Button* b = look::IconButton(panel->transform(), c.name, c.icon, c.color, 110);
        uf::RectOf(b->gameObject())->Place({0.5f, 0}, {c.x, 66}, {110, 110});
        b->onClick.AddListener([self, action = c.action] {
            if (NewFailPanel* s = self.get()) (s->*action)();
        });
        engine::Text* l =
            look::Label(panel->transform(), std::string(c.name) + "Label", c.label, 22);
        uf::RectOf(l->gameObject())->Place({0.5f, 0}, {c.x, 26}, {180, 32});
    }
    // The two video buttons carry a small video mark.
    for (const char* name : {"ReviveVideo", "SkipVideo"})
        if (engine::Transform* b = panel->transform()->Find(name)) {
            engine::UiImage* mark = look::Icon(b, "VideoMark", UiIcon::Play, look::kRed, 34);
            uf::RectOf(mark->gameObject())->Place({1, 1}, {6, 6}, {34, 34});
        }

    engine::UiImage* notice = uf::CreatePanel(root->transform(), "NoVideo", look::kPanel, 16);
    uf::RectOf(notice->gameObject())->Place({0.5f, 0}, {0, 16}, {520, 70});
    look::Label(notice->transform(), "Text", "NO VIDEO AVAILABLE", 30, look::kRed);
    notice->gameObject()->SetActive(false);
    screen->noVideoAvailable = notice->gameObject();

    auto* click = AddSoundSource(root, "click");
    screen->source = click;
    root->SetActive(true);
    return root;
}

}  // namespace game
