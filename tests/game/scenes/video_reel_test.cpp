// The video reel: it shows the four places in turn with a bike riding over each, counts down to
// the reward and fills its bar; a playing reel's frames, drawn or not, allocate nothing once it
// has opened (the revive video plays inside a level run).
#include "game/scenes/video_reel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/overlay_list.h"
#include "engine/run/engine_runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_test_driver.h"
#include "game/services/video_reel_screen.h"
#include "tests/support/allocation_counter.h"

using namespace engine;
using namespace game;

namespace {

class VideoReelTest : public ::testing::Test {
  protected:
    VideoReelTest() : driver(runtime.world()) { InstallVideoReel(); }
    ~VideoReelTest() override { VideoReelScreen::SetOpener(nullptr); }
    void Frame() {
        runtime.world().Frame(0.02f);
        overlay.Clear();
        runtime.ui().Draw(overlay);
    }
    std::string TextOf(const char* name) {
        GameObject* o = driver.Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : std::string("<no ") + name + ">";
    }

    EngineRuntime runtime;
    UiTestDriver driver;
    OverlayList overlay;
};

}  // namespace

TEST_F(VideoReelTest, ItShowsEveryPlaceCountsDownAndFillsItsBar) {
    VideoReelScreen* reel = VideoReelScreen::Open(4.0f, ForcedVideoOutcome::Viewer);
    ASSERT_NE(driver.Find("Progress/Fill"), nullptr);
    UiImage* bar = driver.Find("Progress/Fill")->GetComponent<UiImage>();
    std::set<std::string> places;
    for (int i = 0; i < 195; ++i) {
        Frame();
        places.insert(TextOf("Place"));
        if (i == 54) {  // 1.1 s in
            EXPECT_EQ(TextOf("Countdown"), "REWARD IN 3 S");
            EXPECT_NEAR(bar->fillAmount, 0.275f, 0.01f);
        }
    }
    EXPECT_EQ(places,
              (std::set<std::string>{"DESERT DUNES", "LAVA RUN", "ATLANTIC SNOW", "NIGHT CITY"}));
    EXPECT_TRUE(driver.Find("CloseVideo")->activeInHierarchy());
    EXPECT_EQ(reel->state(), VideoReelScreen::State::Playing);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(reel->state(), VideoReelScreen::State::Completed);
    EXPECT_EQ(TextOf("Countdown"), "REWARD EARNED");

    // Forced to play to its end, it has no close button.
    VideoReelScreen::Dismiss(reel);
    Frame();
    VideoReelScreen::Open(4.0f, ForcedVideoOutcome::Complete);
    GameObject* close = driver.Find("CloseVideo");
    ASSERT_NE(close, nullptr);
    Frame();
    EXPECT_FALSE(close->activeSelf());
}

TEST_F(VideoReelTest, APlayingReelAllocatesNothing) {
    if (!allocation_counter::kAvailable)
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // The first video of a run puts its letters into the font's glyph pages as they first
    // show, as any text does; the next ones find them there.
    VideoReelScreen* first = VideoReelScreen::Open(4.0f, ForcedVideoOutcome::Viewer);
    for (int i = 0; i < 205; ++i)
        Frame();
    VideoReelScreen::Dismiss(first);
    Frame();
    VideoReelScreen* reel = VideoReelScreen::Open(4.0f, ForcedVideoOutcome::Viewer);
    for (int i = 0; i < 3; ++i)
        Frame();  // warm: glyphs rasterized, lists grown
    allocation_counter::Start();
    for (int i = 0; i < 190; ++i)
        Frame();  // all four places and every second of the countdown
    EXPECT_EQ(allocation_counter::Stop(), 0);
    EXPECT_EQ(reel->state(), VideoReelScreen::State::Playing);
}
