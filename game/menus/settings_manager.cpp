#include "game/menus/settings_manager.h"

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/check_for_low_memory.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"
#include "game/services/custom_events_manager.h"

namespace game {

engine::Ref<SettingsManager> SettingsManager::settingInstance;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void SetLooks(const std::array<engine::Ref<engine::GameObject>, 2>& looks, bool selected) {
    SetActive(looks[0], !selected);
    SetActive(looks[1], selected);
}
std::string Whole(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}
}  // namespace

void SettingsManager::Awake() {
    settingInstance = this;
    if (!playerPrefsManager) playerPrefsManager = &PrefrencesManager::Shared();
}

// The view's widgets are wired after the behaviour is added, so it sets itself up here.
void SettingsManager::Start() {
    PrefrencesManager& p = *playerPrefsManager;
    // Small devices get the low quality at every menu start, whatever was chosen before. Others
    // show the level the game draws at: the stored choice (applied when the progress was read),
    // else high or what a slower renderer started at (lighting "high" there would claim a
    // picture the player is not getting). A level given for this run only is shown but not
    // stored over the player's choice.
    const CheckForLowMemory* memory = CheckForLowMemory::insCheckForLowMemory.get();
    if (memory && memory->currentMemeory <= 400) {
        qualityNumber = p.qualitySetting.lastQuality = 0;
    } else {
        qualityNumber = engine::QualitySettings::GetQualityLevel();
        if (!runQualitySet()) p.qualitySetting.lastQuality = qualityNumber;
    }
    gameVolume = p.volumeSettings.gameVolume;
    musicVolume = p.volumeSettings.musicVolume;
    QualitySetterOnStart();
    FullScreenSetterOnStart();
    ShowTab(0);
    engine::AudioListener::volume = gameVolume;
    if (engine::Text* t = gameVolumetext.get()) t->SetText(Whole(gameVolume * 100));
    if (engine::AudioSource* m = gameMusic.get()) m->volume = musicVolume / 100;
    if (engine::Text* t = musicVolumetext.get()) t->SetText(Whole(musicVolume));
    if (engine::Slider* s = sliderForGameMusic.get()) s->SetValueWithoutNotify(gameVolume);
    if (engine::Slider* s = sliderForMusicVolume.get())
        s->SetValueWithoutNotify(p.volumeSettings.musicVolume);
}

void SettingsManager::Click() {
    if (engine::AudioSource* s = source.get()) s->Play();
}

void SettingsManager::ShowTab(int tab) {
    SetActive(sounddsObjectContainer, tab == 0);
    SetActive(graphicsObjectContainer, tab == 1);
    SetActive(aboutObjectContainer, tab == 2);
    SetActive(selectedSoundButton, tab == 0);
    SetActive(normalSoundButton, tab != 0);
    SetActive(selectedGraphicsButton, tab == 1);
    SetActive(normalGraphicsButton, tab != 1);
    SetActive(selectedAboutButton, tab == 2);
    SetActive(normalAboutButton, tab != 2);
    SetActive(keysObjectContainer, tab == 3);
    SetActive(selectedKeysButton, tab == 3);
    SetActive(normalKeysButton, tab != 3);
}

void SettingsManager::SoundsManagerFunction() {
    ShowTab(0);
    Click();
}
void SettingsManager::GraphicsManagerFunction() {
    Click();
    ShowTab(1);
}
void SettingsManager::AboutUsManagerFunction() {
    Click();
    ShowTab(2);
}
void SettingsManager::KeysManagerFunction() {
    Click();
    ShowTab(3);
}

void SettingsManager::ApplyGameVolume() {
    engine::AudioListener::volume = gameVolume;
    playerPrefsManager->volumeSettings.gameVolume = gameVolume;
    if (engine::Text* t = gameVolumetext.get()) t->SetText(Whole(gameVolume * 100));
}

void SettingsManager::SetGameVolumeOverAll(bool isVolumeUp) {
    // Steps of a tenth that stop at the ends (0.95 goes to 1, not 1.05).
    if (isVolumeUp)
        gameVolume = gameVolume <= 0.9f ? gameVolume + 0.1f : 1.0f;
    else
        gameVolume = gameVolume >= 0.1f ? gameVolume - 0.1f : 0.0f;
    ApplyGameVolume();
    if (engine::Slider* s = sliderForGameMusic.get()) s->SetValueWithoutNotify(gameVolume);
    SaveProgress(*playerPrefsManager);
}

void SettingsManager::SliderFunctionForGameVolume() {
    if (engine::Slider* s = sliderForGameMusic.get()) gameVolume = s->value();
    ApplyGameVolume();
    SaveProgress(*playerPrefsManager);
}

void SettingsManager::ApplyMusicVolume() {
    if (engine::AudioSource* m = gameMusic.get()) m->volume = musicVolume / 100;
    playerPrefsManager->volumeSettings.musicVolume = musicVolume;
    if (engine::Text* t = musicVolumetext.get()) t->SetText(Whole(musicVolume));
}

void SettingsManager::SetMusicVolumeOverAll(bool isVolumeUp) {
    if (isVolumeUp)
        musicVolume = musicVolume <= 90 ? musicVolume + 10 : 100;
    else
        musicVolume = musicVolume >= 10 ? musicVolume - 10 : 0;
    ApplyMusicVolume();
    if (engine::Slider* s = sliderForMusicVolume.get())
        s->SetValueWithoutNotify(playerPrefsManager->volumeSettings.musicVolume);
    SaveProgress(*playerPrefsManager);
}

void SettingsManager::SliderFunctionForMusicVolume() {
    Click();
    if (engine::Slider* s = sliderForMusicVolume.get())
        musicVolume = static_cast<float>(std::lround(s->value()));
    // Stored in percent like every other writer (not as a fraction).
    ApplyMusicVolume();
    SaveProgress(*playerPrefsManager);
}

void SettingsManager::QualitySetterOnStart() {
    if (qualityNumber < 0 || qualityNumber > 2) return;
    SetLooks(normalSelectedLowQuality, qualityNumber == 0);
    SetLooks(normalSelectedMediumQuality, qualityNumber == 1);
    SetLooks(normalSelectedHighQuality, qualityNumber == 2);
}

void SettingsManager::QualitySetting(int qualityNum) {
    qualityNumber = qualityNum;
    playerPrefsManager->qualitySetting.lastQuality = qualityNum;
    engine::Prefs::SetInt(prefkeys::kQualityChosen, 1);
    Click();
    engine::QualitySettings::SetQualityLevel(qualityNum);
    QualitySetterOnStart();
    SaveProgress(*playerPrefsManager);
}

bool SettingsManager::RememberedFullScreen() {
    return engine::Prefs::GetInt(kFullScreenKey, 0) == 1;
}

void SettingsManager::RememberFullScreen(bool on) {
    engine::Prefs::SetInt(kFullScreenKey, on ? 1 : 0);
}

void SettingsManager::FullScreenSetterOnStart() {
    shownFullScreen_ = engine::Screen::fullScreen();
    SetLooks(normalSelectedFullScreen, shownFullScreen_);
    SetLooks(normalSelectedWindowed, !shownFullScreen_);
}

void SettingsManager::FullScreenSetting(bool fullScreen) {
    Click();
    engine::Screen::SetFullScreen(fullScreen);
    // What the display could do is what is remembered (a window that cannot go full screen
    // stays a window).
    RememberFullScreen(engine::Screen::fullScreen());
    FullScreenSetterOnStart();
}

void SettingsManager::Update() {
    // F11 changes the mode behind the view's back.
    if (engine::Screen::fullScreen() != shownFullScreen_) FullScreenSetterOnStart();
}

void SettingsManager::PrivacyClicked() {
    Click();
    CustomEventsManager::DontCountNextReturn();
    engine::Application::OpenURL(privacyLink);
}

void SettingsManager::AboutUsClicked() {
    Click();
    CustomEventsManager::DontCountNextReturn();
    engine::Application::OpenURL(aboutusLink);
}

}  // namespace game
