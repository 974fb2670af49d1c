// The settings view: volume steps that stop at the ends, one scale for the music volume, the
// low quality that small devices get at every menu start, and the links it opens.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/slider.h"
#include "engine/window/binding_table.h"
#include "game/menus/key_bindings_text.h"
#include "game/menus/settings_manager.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/progress_store.h"
#include "game/scenes/splash_scene.h"
#include "game/services/custom_events_manager.h"
#include "game/services/service_settings.h"
#include "menu_fixture.h"
#include "tests/engine/platform/temp_dir.h"

namespace game::test {
namespace {

class SettingsTest : public MenuTest {
  protected:
    // A device whose memory report (a file named `name`) gives these figures in MB.
    void ReportMemory(const char* name, int availableMB, int totalMB) {
        const std::string report = ::testing::TempDir() + name;
        std::ofstream(report) << "MemTotal: " << totalMB * 1024
                              << " kB\nMemAvailable: " << availableMB * 1024 << " kB\n";
        engine::Device::SetMemoryReportPath(report);
    }
    SettingsManager& OpenSettings() {
        OpenMenu();
        Click("Settings");
        EXPECT_EQ(Current(), "SettingsView");
        return *SettingsManager::settingInstance.get();
    }
};

TEST_F(SettingsTest, VolumeStepsStopAtTheEnds) {
    struct Case {
        bool music;
        float from;
        bool up;
        float to;
    } cases[] = {{false, 0.95f, true, 1.0f}, {false, 0.05f, false, 0.0f}, {false, 0.5f, true, 0.6f},
                 {true, 95, true, 100},      {true, 5, false, 0},         {true, 50, false, 40}};
    SettingsManager& s = OpenSettings();
    for (const Case& c : cases) {
        if (c.music) {
            s.musicVolume = c.from;
            s.SetMusicVolumeOverAll(c.up);
            EXPECT_FLOAT_EQ(s.musicVolume, c.to) << c.from;
            EXPECT_FLOAT_EQ(record().volumeSettings.musicVolume, c.to);  // percent, as stored
        } else {
            s.gameVolume = c.from;
            s.SetGameVolumeOverAll(c.up);
            EXPECT_NEAR(s.gameVolume, c.to, 1e-5f) << c.from;
            EXPECT_NEAR(engine::AudioListener::volume, c.to, 1e-5f);
        }
    }
}

TEST_F(SettingsTest, TheMusicSliderStoresPercentLikeTheButtons) {
    SettingsManager& s = OpenSettings();
    engine::Slider* slider = s.sliderForMusicVolume.get();
    ASSERT_NE(slider, nullptr);
    slider->SetValue(37);
    EXPECT_FLOAT_EQ(record().volumeSettings.musicVolume, 37);
    EXPECT_NEAR(s.gameMusic->volume, 0.37f, 1e-5f);
    EXPECT_EQ(record().volumeSettings.MusicFraction(), 0.37f);
}

TEST_F(SettingsTest, ASmallDeviceShowsLowQualityAtEveryMenuStart) {
    ReportMemory("meminfo-small", 400, 2000);
    OpenMenu();
    record().qualitySetting.lastQuality = 2;  // chosen before
    Run(0.3f);                                // the memory figures are read shortly after the start
    Click("Settings");
    Click("GRAPHICSTab");
    SettingsManager& s = *SettingsManager::settingInstance.get();
    EXPECT_EQ(s.qualityNumber, 0);
    EXPECT_TRUE(Shown("LOWSelected"));
    EXPECT_FALSE(Shown("HIGHSelected"));
    s.QualitySetting(2);
    EXPECT_TRUE(Shown("HIGHSelected"));
    EXPECT_EQ(record().qualitySetting.lastQuality, 2);
}

// The chosen level is kept with the progress: the next launch draws at it and the graphics tab
// shows it, whatever that process would have started at. A level the player never chose (the
// first-run defaults', or the reset's) is no choice: the next launch starts where it would.
TEST_F(SettingsTest, TheChosenQualityIsKeptAcrossARestart) {
    ReportMemory("meminfo-restart", 4000, 8000);
    struct Case {
        int chosen;  // -1: none
        bool resetAfterwards;
    } cases[] = {{0, false}, {1, false}, {2, false}, {-1, false}, {0, true}};
    const char* selected[] = {"LOWSelected", "MEDIUMSelected", "HIGHSelected"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chosen " << c.chosen << (c.resetAfterwards ? ", reset" : ""));
        fixture::TempDir dir;
        engine::Prefs::Open(dir.path());
        PrefrencesManager::ResetShared();
        OpenMenu();
        Run(0.3f);
        Click("Settings");
        if (c.chosen >= 0) SettingsManager::settingInstance->QualitySetting(c.chosen);
        if (c.resetAfterwards) {
            NewRemoveAllPreffs().RemoveAllPrefferncesData();
            ASSERT_TRUE(SaveProgress());
        }
        world.DestroySceneObjects(0, false);  // the game closes...
        engine::Prefs::Close();
        // ...and starts again: a new record, in a process that would start at another level.
        PrefrencesManager::ResetShared();
        const int startsAt = c.chosen >= 0 && !c.resetAfterwards ? (c.chosen + 1) % 3 : 2;
        engine::QualitySettings::SetQualityLevel(startsAt);
        engine::Prefs::Open(dir.path());
        world.scenes().LoadSceneNow(kSplashScene);  // the progress and the memory check...
        Run(0.3f);
        OpenMenu();  // ...then the menu
        const int drawn = c.chosen >= 0 && !c.resetAfterwards ? c.chosen : startsAt;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), drawn);
        Click("Settings");
        Click("GRAPHICSTab");
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(Shown(selected[level]), level == drawn) << selected[level];
        EXPECT_EQ(record().qualitySetting.lastQuality, drawn);
        world.DestroySceneObjects(0, false);
        engine::Prefs::Close();
    }
    engine::Prefs::OpenInMemory();
    engine::QualitySettings::SetQualityLevel(2);
}

// A level given for one run is drawn, and the player's stored choice outlives that run.
TEST_F(SettingsTest, AQualityForOneRunLeavesTheStoredChoice) {
    ReportMemory("meminfo-run", 4000, 8000);
    OpenMenu();
    Run(0.3f);
    Click("Settings");
    SettingsManager::settingInstance->QualitySetting(1);
    SetRunQuality(0);
    OpenMenu();
    Run(0.3f);
    Click("Settings");
    Click("GRAPHICSTab");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(Shown("LOWSelected"));
    ASSERT_TRUE(SaveProgress());
    PrefrencesManager stored;
    engine::FromJsonOverwrite(engine::Prefs::GetString("prefsData", ""), stored);
    EXPECT_EQ(stored.qualitySetting.lastQuality, 1);
    SetRunQuality(std::nullopt);
    engine::QualitySettings::SetQualityLevel(2);
}

// A window that goes full screen when asked, or refuses (a display that cannot).
class DisplaySettingsTest : public SettingsTest {
  protected:
    void SetUp() override {
        engine::Screen::InitFullScreen(false);
        engine::Screen::SetFullScreenHandler([this](bool on) {
            requests.push_back(on);
            windowFullScreen = on && canGoFullScreen;
            return windowFullScreen;
        });
    }
    void TearDown() override {
        engine::Screen::SetFullScreenHandler(nullptr);
        engine::Screen::InitFullScreen(false);
        SettingsTest::TearDown();
    }
    std::vector<bool> requests;
    bool canGoFullScreen = true, windowFullScreen = false;
};

TEST_F(DisplaySettingsTest, FullScreenAppliesAtOnceIsRememberedAndFollowsF11) {
    OpenSettings();
    Click("GRAPHICSTab");
    EXPECT_TRUE(Shown("WindowedSelected"));
    Click("FullScreen");
    EXPECT_EQ(requests, std::vector<bool>{true});  // the window was asked at once
    EXPECT_TRUE(Shown("FullScreenSelected"));
    EXPECT_FALSE(Shown("WindowedSelected"));
    EXPECT_EQ(engine::Prefs::GetInt(SettingsManager::kFullScreenKey, -1), 1);

    // F11 in the window: the view follows, and the store keeps what the window did.
    engine::Screen::SetFullScreenListener([](bool on) { SettingsManager::RememberFullScreen(on); });
    engine::Screen::NoteFullScreen(false);
    Run(0.04f);
    EXPECT_TRUE(Shown("WindowedSelected"));
    EXPECT_FALSE(SettingsManager::RememberedFullScreen());
    engine::Screen::SetFullScreenListener(nullptr);

    // The next start opens in the remembered mode, and the settings show it.
    Click("FullScreen");
    engine::Screen::InitFullScreen(SettingsManager::RememberedFullScreen());
    OpenSettings();
    Click("GRAPHICSTab");
    EXPECT_TRUE(Shown("FullScreenSelected"));
}

TEST_F(DisplaySettingsTest, ADisplayThatCannotGoFullScreenStaysAWindow) {
    canGoFullScreen = false;
    OpenSettings();
    Click("GRAPHICSTab");
    Click("FullScreen");
    EXPECT_EQ(requests, std::vector<bool>{true});
    EXPECT_TRUE(Shown("WindowedSelected"));
    EXPECT_FALSE(SettingsManager::RememberedFullScreen());
}

TEST(KeyBindingRows, ListTheBoundKeysOfEveryControl) {
    engine::BindingTable t;
    t.Bind(engine::KeyCode::RightArrow, "accelerate");
    t.Bind(engine::KeyCode::W, "accelerate");
    t.Bind(engine::GamepadButton::DpadUp, "accelerate");
    t.Bind(engine::GamepadButton::A, "jump");
    t.Bind(engine::KeyCode::H, "horn");  // a control the list does not know
    const std::vector<KeyBindingRow> rows = KeyBindingRows(t);
    auto keysOf = [&](const std::string& control) {
        for (const KeyBindingRow& r : rows)
            if (r.control == control) return r.keys;
        return std::string("(no row)");
    };
    EXPECT_EQ(rows.front().control, "ACCELERATE");
    EXPECT_EQ(keysOf("ACCELERATE"), "W, Right Arrow   pad: D-pad Up");
    EXPECT_EQ(keysOf("JUMP"), "pad: A");
    EXPECT_EQ(keysOf("NITRO"), "not bound");
    EXPECT_EQ(keysOf("HORN"), "H");
    // The game's own table: every riding control has a key.
    for (const KeyBindingRow& r : KeyBindingRows(engine::BindingTable::Defaults()))
        EXPECT_EQ(r.keys.find("not bound"), std::string::npos) << r.control;
}

TEST_F(SettingsTest, TheAboutLinksOpenTheirSettingsAddressesAndTheirReturnIsNoReOpen) {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ServiceSettings settings;
    settings.privacyLink = "https://example.org/privacy";
    settings.aboutusLink = "https://example.org/about";
    settings.linkForRateUs = "https://store.example/stuntbike";
    ServiceSettings::Set(settings);
    OpenSettings();
    Click("ABOUTTab");
    const struct {
        const char* button;
        const std::string* url;
    } cases[] = {{"Privacy", &settings.privacyLink},
                 {"AboutUs", &settings.aboutusLink},
                 {"RateUs", &settings.linkForRateUs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CustomEventsManager* events = CustomEventsManager::Instance();
        ASSERT_NE(events, nullptr);
        events->isReOpenSwitchCounter = true;
        opened.clear();
        Click(c.button);
        EXPECT_EQ(opened, std::vector<std::string>{*c.url});
        EXPECT_FALSE(events->isReOpenSwitchCounter);
    }
    engine::Application::SetUrlOpener(nullptr);
    ServiceSettings::Set(ServiceSettings{});
}

// A software renderer starts the game at medium: the graphics tab shows that, not high.
TEST_F(SettingsTest, ALargerDeviceShowsTheLevelTheGameDrawsAt) {
    ReportMemory("meminfo-large", 4000, 8000);
    OpenMenu();
    Run(0.3f);  // the memory figures are read shortly after the launch, as the splash does
    for (int level : {1, 2}) {
        engine::QualitySettings::SetQualityLevel(level);
        OpenMenu();
        Click("Settings");
        Click("GRAPHICSTab");
        EXPECT_EQ(SettingsManager::settingInstance->qualityNumber, level);
        EXPECT_EQ(Shown("MEDIUMSelected"), level == 1);
        EXPECT_EQ(Shown("HIGHSelected"), level == 2);
        EXPECT_FALSE(Shown("LOWSelected"));
    }
    engine::QualitySettings::SetQualityLevel(2);
}

}  // namespace
}  // namespace game::test
