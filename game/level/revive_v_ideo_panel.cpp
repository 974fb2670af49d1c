/*
 * Build assembles the panel and wires its two buttons to RevivePlayerOnVideo and
 * NoThanksDontRevive. Accepting sets isRevive and asks the ads manager for a rewarded video; the
 * reward comes back through GrantRevive, the callback Awake registers, which finds the panel by
 * the static instance and runs RevivePlayer. RevivePlayer respawns the bike and destroys the
 * panel, while declining calls the run's failPanel and leaves this object in place.
 */
#include "game/level/revive_v_ideo_panel.h"

#include <exception>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "game/audio/sound_source.h"
#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/screen_look.h"
#include "game/level/sound_manager.h"
#include "game/services/ads_manager.h"

namespace game {

engine::Ref<ReviveVIdeoPanel> ReviveVIdeoPanel::instance;

namespace {
void ShowHud(bool on) {
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
        if (engine::GameObject* h = hud->_HUD.get()) h->SetActive(on);
}

// Returns true only when an offer exists and was waiting for a video. The flag is cleared before
// RevivePlayer runs, so a second call for the same request returns false and cannot respawn the
// bike twice.
bool GrantRevive() {
    ReviveVIdeoPanel* offer = ReviveVIdeoPanel::instance.get();
    if (!offer || !offer->isRevive) return false;
    offer->isRevive = false;
    offer->RevivePlayer();
    return true;
}
}  // namespace

void ReviveVIdeoPanel::Awake() {
    // The callback is a free function that looks the panel up on each call, so it holds no pointer
    // to a panel that may since have been destroyed.
    _ads_manager::SetRewardBranch(RewardBranch::isRevive, &GrantRevive);
}

void ReviveVIdeoPanel::Start() {
    instance = this;
    isRevive = false;
}

void ReviveVIdeoPanel::RevivePlayerOnVideo() {
    try {
        if (engine::AudioSource* s = source.get()) s->Play();
        // Set before the video is requested, because GrantRevive refuses the reward while this is
        // false.
        isRevive = true;
        if (GameManager* run = GameManager::instance.get()) run->isDead = false;
        if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
    } catch (const std::exception&) {
    }
}

void ReviveVIdeoPanel::RevivePlayer() {
    try {
        if (GameManager* run = GameManager::instance.get()) {
            run->_bike_spawn();
            run->tutorialCount = 0;
        }
        ShowHud(true);
        if (SoundManager* s = SoundManager::ins.get()) s->OnSounds(false);
        engine::AudioListener::volume = 1;
        // Comes last because it takes this component away together with the panel.
        engine::Destroy(gameObject());
    } catch (const std::exception&) {
    }
}

void ReviveVIdeoPanel::NoThanksDontRevive() {
    try {
        if (engine::AudioSource* s = source.get()) s->Play();
        if (GameManager* run = GameManager::instance.get()) {
            run->isDead = true;
            run->tutorialCount = 0;
            // failPanel may be empty, so it is tested before the call; isDead is already true when
            // it runs.
            if (run->failPanel) run->failPanel();
        }
        ShowHud(false);
        // False skips the opponents' sounds, so this pauses just the listed sources and the nitro.
        if (SoundManager* s = SoundManager::ins.get()) s->OffSounds(false);
        // The volume is static, so the mute outlasts this call until other code raises it, as
        // RevivePlayer does.
        engine::AudioListener::volume = 0;
    } catch (const std::exception&) {
    }
}

engine::GameObject* ReviveVIdeoPanel::Build() {
    namespace uf = engine::ui_factory;
    using engine::Color;
    engine::Canvas* canvas = uf::CreateCanvas("RevivePanel", 25);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);  // wired first, then woken
    look::Veil(root->transform(), Color(0.15f, 0, 0, 0.55f));
    engine::GameObject* panel =
        look::Panel(root->transform(), "Panel", "CRASHED!", {640, 440}, look::kRed);
    look::PopInOnOpen(panel);
    auto* offer = root->AddComponent<ReviveVIdeoPanel>();
    // The listeners capture this reference and test it on each press, instead of keeping a raw
    // pointer to the component.
    engine::Ref<ReviveVIdeoPanel> self(offer);

    engine::Text* line = look::Label(panel->transform(), "Offer", "CONTINUE FROM THE CHECKPOINT?",
                                     30, Color::white());
    uf::RectOf(line->gameObject())->Place({0.5f, 1}, {0, -110}, {600, 44});
    engine::Button* revive =
        look::IconButton(panel->transform(), "Revive", engine::UiIcon::Play, look::kGreen, 150);
    uf::RectOf(revive->gameObject())->Place({0.5f, 0.5f}, {0, -20}, {150, 150});
    revive->onClick.AddListener([self] {
        if (ReviveVIdeoPanel* o = self.get()) o->RevivePlayerOnVideo();
    });
    engine::Text* label =
        look::Label(panel->transform(), "ReviveLabel", "WATCH VIDEO TO REVIVE", 24, look::kGold);
    uf::RectOf(label->gameObject())->Place({0.5f, 0}, {0, 90}, {600, 34});
    engine::Button* no = look::WideButton(panel->transform(), "NoThanks", "NO THANKS",
                                          Color(1, 1, 1, 0.12f), {260, 60}, 26);
    uf::RectOf(no->gameObject())->Place({0.5f, 0}, {0, 20}, {260, 60});
    no->onClick.AddListener([self] {
        if (ReviveVIdeoPanel* o = self.get()) o->NoThanksDontRevive();
    });
    auto* click = AddSoundSource(root, "click");
    offer->source = click;
    root->SetActive(true);
    return root;
}

}  // namespace game
