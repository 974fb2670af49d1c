// The settings view: volume steps that stop at the ends, one scale for the music volume, and the
// low quality that small devices get at every menu start.
#include <fstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/device.h"
#include "engine/ui/slider.h"
#include "game/menus/settings_manager.h"
#include "menu_fixture.h"

namespace game::test {
namespace {

class SettingsTest : public MenuTest {
  protected:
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
    const std::string report = ::testing::TempDir() + "meminfo-small";
    std::ofstream(report) << "MemTotal: " << 2000 * 1024 << " kB\nMemAvailable: " << 400 * 1024
                          << " kB\n";
    engine::Device::SetMemoryReportPath(report);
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

}  // namespace
}  // namespace game::test
