// Choosing a mode and an environment: locks, video offers, the city opened by progress, and
// the choice written into the record.
#include "engine/ui/text.h"
#include "game/content/check_for_low_memory.h"
#include "game/menus/new_mode_manager.h"
#include "menu_fixture.h"
#include "tests/support/video_fixture.h"

namespace game::test {
namespace {

// Walks from the play button through modes and environments and checks what is locked, what a
// video unlocks, and which choice reaches the record. Locks are set in the record before the click
// that meets them. A choice is written as lastSelectedMode, counted from 1, while the mode list
// and currentModeNumber count from 0.
class ModeSelectionTest : public MenuTest {
  protected:
    // A device that may download the environments.
    void EnoughMemory() {
        // The checker has to exist already, so call this after OpenMenu.
        CheckForLowMemory* m = CheckForLowMemory::insCheckForLowMemory.get();
        ASSERT_NE(m, nullptr);
        m->totalMemory = 3000;
        m->currentMemeory = 1024;
    }
    std::string OfferTitle() { return NewModeManager::ins->popUpTitleTxt->text(); }
    Videos videos;
};

TEST_F(ModeSelectionTest, TheCityOpensByProgressAlone) {
    OpenMenu();
    Click("Play");
    Click("Easy");
    EXPECT_TRUE(Shown("City Locked"));
    record().uniqueLevels = 10;
    // The progress was raised while the environments were showing, so the test leaves and enters
    // again to have the locks worked out anew. That opens the city for the easy mode alone;
    // mode[1] keeps its lock.
    Click("Back");
    Click("Easy");
    EXPECT_TRUE(Shown("City"));
    EXPECT_FALSE(Shown("City Locked"));
    EXPECT_EQ(record().mode[0].enviroment[3].environmentUnlocked, 1);
    EXPECT_EQ(record().mode[1].enviroment[3].environmentUnlocked, 0);
}

TEST_F(ModeSelectionTest, ALockedModeKeepsThePreviousOneUntilItsVideoIsWatched) {
    OpenMenu();
    record().mode[2].modeUnlocked = 0;
    Click("Play");
    Click("Challenge");
    EXPECT_EQ(Current(), "EnvironmentSelection");  // behind the offer
    EXPECT_TRUE(Shown("UnlockOffer"));
    EXPECT_EQ(OfferTitle(), "WATCH AD TO UNLOCK CHALLENGE MODE");
    // The offer stands over the challenge environments, yet the record keeps mode 1 until the
    // video has been watched.
    EXPECT_EQ(record().lastSelectedMode, 1);
    Videos::Ready(world, 1024, 3000);
    Click("Watch");
    Run(0.15f + Videos::kVideoSeconds);
    EXPECT_FALSE(Shown("UnlockOffer"));
    EXPECT_EQ(record().mode[2].modeUnlocked, 1);
    EXPECT_EQ(record().lastSelectedMode, 3);
}

TEST_F(ModeSelectionTest, ClosingTheOfferGoesBackToTheOpenMode) {
    OpenMenu();
    record().mode[1].modeUnlocked = 0;
    Click("Play");
    Click("Multiplayer");
    ASSERT_TRUE(Shown("UnlockOffer"));
    Click("CloseOffer");
    EXPECT_FALSE(Shown("UnlockOffer"));
    // Closing undoes the move to multiplayer, so both the mode number and the heading return to
    // easy.
    EXPECT_EQ(NewModeManager::currentModeNumber, 0);
    EXPECT_EQ(driver.Find("EnvironmentSelection/Heading")->GetComponent<engine::Text>()->text(),
              "EASY MODE");
}

TEST_F(ModeSelectionTest, LockedEnvironmentsAreOfferedOnlyWhenTheyCanBeDownloaded) {
    OpenMenu();
    Click("Play");
    Click("Easy");
    Click("Lava Locked");  // no memory figures: no download, no offer
    EXPECT_TRUE(Shown("MemoryNotice"));
    EXPECT_FALSE(Shown("UnlockOffer"));
    Click("MemoryNotice/Panel/OK");

    // The memory figures are now given, so the next locked environment gets a video offer where
    // Lava got the notice.
    EnoughMemory();
    Click("Snow Locked");
    EXPECT_TRUE(Shown("UnlockOffer"));
    EXPECT_EQ(OfferTitle(), "WATCH AD TO UNLOCK ATLANTIC SNOW");
    Videos::Ready(world, 1024, 3000);
    Click("Watch");
    Run(0.15f + Videos::kVideoSeconds);
    EXPECT_EQ(record().mode[0].enviroment[2].environmentUnlocked, 1);
    EXPECT_EQ(record().lastSelecteEnvironment, 2);
    EXPECT_EQ(Current(), "LevelSelection");
    Click("Back");
    EXPECT_TRUE(Shown("Snow"));
    Click("City Locked");
    EXPECT_TRUE(Shown("CityNotice"));
}

TEST_F(ModeSelectionTest, AnEnvironmentWritesTheChoiceAndOpensItsLevels) {
    OpenMenu();
    Click("Play");
    Click("Challenge");
    Click("Desert");
    EXPECT_EQ(record().lastSelectedMode, 3);
    EXPECT_EQ(record().lastSelecteEnvironment, 0);
    EXPECT_EQ(Current(), "LevelSelection");
    EXPECT_TRUE(Shown("NextPage"));
    EXPECT_FALSE(Shown("PrevPage"));
    // A page holds ten levels, so the second begins with level 11.
    Click("NextPage");
    EXPECT_TRUE(Shown("Level 11"));
    EXPECT_FALSE(Shown("Level 1"));
    EXPECT_TRUE(Shown("PrevPage"));
}

TEST_F(ModeSelectionTest, TheResultScreensReopenTheModePath) {
    // The flag is static and must be set before the menu loads. Loading uses it up, so a later
    // menu does not open on the modes again.
    NewModeManager::isModeSelectionShouldEnabled = true;
    OpenMenu();
    EXPECT_FALSE(NewModeManager::isModeSelectionShouldEnabled);
    EXPECT_EQ(Current(), "ModeSelection");
    Click("Back");
    EXPECT_EQ(Current(), "GarageView");
}

}  // namespace
}  // namespace game::test
