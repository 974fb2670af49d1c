#pragma once
// The settings view of the main menu: sound (effects and music volume, each with a slider and
// up/down buttons), graphics (low, medium, high) and about (privacy and about links). The music
// volume is kept in percent everywhere (the record's `musicVolume`); sources get it / 100.
// Beyond those: full screen or window (applied at once and remembered under "FullScreen"; F11
// changes it too) and a tab listing the key bindings.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class SettingsManager : public engine::Behaviour {
  public:
    static engine::Ref<SettingsManager> settingInstance;

    PrefrencesManager* playerPrefsManager = nullptr;
    float gameVolume = 0.5f;    // effects, 0..1
    float musicVolume = 50.0f;  // percent, 0..100
    int qualityNumber = 0;      // 0 low, 1 medium, 2 high

    engine::Ref<engine::Text> gameVolumetext, musicVolumetext;
    engine::Ref<engine::AudioSource> gameMusic, source;
    engine::Ref<engine::Slider> sliderForGameMusic, sliderForMusicVolume;
    engine::Ref<engine::GameObject> sounddsObjectContainer, graphicsObjectContainer,
        aboutObjectContainer;
    engine::Ref<engine::GameObject> normalSoundButton, selectedSoundButton, normalGraphicsButton,
        selectedGraphicsButton, normalAboutButton, selectedAboutButton;
    // 0 the normal look, 1 the selected look of each quality button.
    std::array<engine::Ref<engine::GameObject>, 2> normalSelectedHighQuality,
        normalSelectedMediumQuality, normalSelectedLowQuality;
    std::string aboutusLink, privacyLink;  // settings of the build
    // 0 the normal look, 1 the selected look of the display buttons.
    std::array<engine::Ref<engine::GameObject>, 2> normalSelectedFullScreen, normalSelectedWindowed;
    engine::Ref<engine::GameObject> keysObjectContainer, normalKeysButton, selectedKeysButton;

    // The preference key of the full-screen choice (1 full screen, 0 a window).
    static constexpr const char* kFullScreenKey = "FullScreen";
    // The choice the player made last (from these settings or with F11); false when none.
    static bool RememberedFullScreen();
    static void RememberFullScreen(bool on);

    void Awake() override;
    void Start() override;

    void SoundsManagerFunction();
    void GraphicsManagerFunction();
    void AboutUsManagerFunction();
    void KeysManagerFunction();
    void SetGameVolumeOverAll(bool isVolumeUp);
    void SetMusicVolumeOverAll(bool isVolumeUp);
    void SliderFunctionForGameVolume();
    void SliderFunctionForMusicVolume();
    void QualitySetting(int qualityNum);
    void QualitySetterOnStart();
    void PrivacyClicked();
    void AboutUsClicked();
    // Full screen (true) or a window, at once; remembered for the next start.
    void FullScreenSetting(bool fullScreen);
    void FullScreenSetterOnStart();
    void Update() override;

  private:
    void ShowTab(int tab);  // 0 sound, 1 graphics, 2 about, 3 keys
    void Click();
    void ApplyGameVolume();
    void ApplyMusicVolume();
    bool shownFullScreen_ = false;  // what the display buttons show
};

}  // namespace game
