// The garage's bike tab: browsing, the price texts and bars, buying bikes and paints with cash
// or a video, selecting, back, and the fallback to an owned bike after a reset.
#include <array>

#include "engine/core/game_object.h"
#include "engine/platform/json_record.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/progress_store.h"
#include "game/services/ads_manager.h"
#include "menu_fixture.h"
#include "tests/support/video_fixture.h"

using engine::Color;

namespace game::test {
namespace {

// Plays the garage's bike tab by clicking named buttons in a running menu, then compares up to
// three views of the result: what the screen shows, the live record, and the record read back from
// the prefs. A test usually sets ownership and cash, opens the garage and steps through the bikes
// with NextBike, one bike per click. Table cases that buy something begin with Fresh, because
// cash, bikes and paints from one case would otherwise carry into the next.
class GarageTest : public MenuTest {
  protected:
    // The stored progress as the menu will find it; change record() before OpenGarage.
    GarageTest() { EnsureProgressLoaded(); }
    Videos videos;
    // A first launch again, for the next case of a table.
    void Fresh() {
        // The order matters: the old menu's objects go before the record they work on is reset,
        // and the progress is loaded last so that it comes from the new store, not the previous
        // case's.
        world.DestroySceneObjects(0, false);
        engine::Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        EnsureProgressLoaded();
    }

    void OpenGarage() {
        OpenMenu();
        record().dailyRewardNumber = 8;  // the calendar stays shut
        Click("Garage");
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // own checks.
        ASSERT_EQ(Current(), "GarageView");
    }
    NewBikeSelectionScript& garage() {
        return *NewBikeSelectionScript::bikeSelectionInstance.get();
    }
    // The record as the store holds it now.
    PrefrencesManager Stored() {
        // Parses into a separate copy, so the shared record stays untouched and a change that was
        // made in memory but not saved shows up as a difference.
        PrefrencesManager p = PrefrencesManager::InitialContent();
        engine::FromJsonOverwrite(engine::Prefs::GetString("prefsData"), p);
        return p;
    }
    std::string PriceText() { return garage().bikePriceText->text(); }
    std::string Text(const char* name) {
        engine::GameObject* o = driver.Find(name);
        auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text() : "<none>";
    }
    std::array<float, 3> Bars() {
        std::array<float, 3> out{};
        for (std::size_t i = 0; i < 3; ++i)
            out[i] = garage().bikeSpecsValues[i]->fillAmount;
        return out;
    }
    // Which showroom bike is on the stand (-1: none, -2: more than one).
    int BikeOnStand() {
        // The first active bike replaces -1 with its index and a further one turns that into -2,
        // which then stays. With bikes 0 and 3 active the value goes -1, 0, -2.
        int shown = -1;
        for (std::size_t b = 0; b < garage().bike.size(); ++b)
            if (garage().bike[b]->activeInHierarchy())
                shown = shown == -1 ? static_cast<int>(b) : -2;
        return shown;
    }
    // In bikeSelection a bikeNumber of 1 means owned and 0 not owned, while
    // selectedBike.bikeNumber is the index of the ridden bike. This changes the record in memory
    // without saving it, and at() throws if the record has no such bike.
    void Own(int bike) { record().bikeSelection.at(static_cast<std::size_t>(bike)).bikeNumber = 1; }
};

// Three values move separately here: the bike on the stand goes 0, 1, 2, 3, currentBikeNumber goes
// 0, 0, 2, 2 because it follows owned bikes, and selectedBike stays 0 until Ride makes it 2.
TEST_F(GarageTest, BrowsingOntoAnOwnedBikeMakesItCurrentWithoutSelectingItAndBackShowsIt) {
    Own(2);
    OpenGarage();
    EXPECT_EQ(BikeOnStand(), 0);
    EXPECT_FALSE(Shown("PrevBike"));
    Click("NextBike");  // bike 1: not owned, so the current bike stays
    EXPECT_EQ(NewBikeSelectionScript::currentBikeNumber, 0);
    EXPECT_FALSE(Shown("Ride"));
    Click("NextBike");
    EXPECT_EQ(BikeOnStand(), 2);
    EXPECT_EQ(NewBikeSelectionScript::currentBikeNumber, 2);
    EXPECT_TRUE(Shown("Ride"));
    EXPECT_EQ(record().selectedBike.bikeNumber, 0);

    Click("NextBike");  // bike 3, not owned; back shows the last owned bike browsed
    Click("Back");
    EXPECT_EQ(Current(), "Home");
    EXPECT_EQ(BikeOnStand(), 2);
    EXPECT_EQ(record().selectedBike.bikeNumber, 0) << "only select rides a bike";
    Click("Garage");
    EXPECT_EQ(BikeOnStand(), 2);
    Click("Ride");
    EXPECT_EQ(Current(), "ModeSelection");
    EXPECT_EQ(record().selectedBike.bikeNumber, 2);
    // The live record alone would not show that Ride also saves the choice, so the stored copy is
    // checked too.
    EXPECT_EQ(Stored().selectedBike.bikeNumber, 2);
}

TEST_F(GarageTest, PriceTextsAndWhatIsOfferedFollowOwnership) {
    OpenGarage();
    // The text is set even though its Price object is hidden, and the comparison includes the
    // spaces around the word.
    EXPECT_EQ(PriceText(), " PURCHASED ");
    EXPECT_FALSE(Shown("Price"));
    EXPECT_FALSE(Shown("LockedBadge"));
    EXPECT_TRUE(Shown("Paints"));
    struct Case {
        int bike;
        const char* price;
    } cases[] = {{1, "1500 /-"}, {2, "8000 /-"}, {3, "20000 /-"}};
    // The cases build on each other: each click moves on from the bike of the case before, so the
    // table must stay in bike order. The ASSERT ends the test if one step goes astray.
    for (const Case& c : cases) {
        Click("NextBike");
        ASSERT_EQ(garage().tempBikeNumber, c.bike);
        EXPECT_EQ(PriceText(), c.price);
        EXPECT_TRUE(Shown("Price"));
        EXPECT_TRUE(Shown("LockedBadge"));
        EXPECT_TRUE(Shown("BuyBike"));
        EXPECT_TRUE(Shown("FreeBike"));
        EXPECT_FALSE(Shown("Ride"));
        EXPECT_FALSE(Shown("Paints"));
    }
    // Bike 3 is the last one, so there is nothing further to step to.
    EXPECT_FALSE(Shown("NextBike"));
    // A stray select of a bike not owned changes nothing.
    garage().SetCurrentBikeNumberPreffernce();
    EXPECT_EQ(record().selectedBike.bikeNumber, 0);
    EXPECT_EQ(Current(), "GarageView");
}

// Browsing onto bike 3 fills its bars completely, while a later ownership test sets them to
// slightly lower values. Three routes lead to that test, and each is tried from a first launch so
// that the bars start from the browsed values.
TEST_F(GarageTest, BikeThreesBarsAfterBrowsingAndAfterAnOwnershipTest) {
    const std::array<float, 3> browsed{1.0f, 1.0f, 1.0f}, tested{0.95f, 0.95f, 0.9f};
    enum class Test { tabSwitch, purchase, back };
    for (Test t : {Test::tabSwitch, Test::purchase, Test::back}) {
        SCOPED_TRACE(static_cast<int>(t));
        Fresh();
        // The purchase case must start without bike 3, or there would be nothing to buy. The 20000
        // cash set below is exactly its price.
        if (t != Test::purchase) Own(3);
        record().currentCash.cash = 20000;
        OpenGarage();
        for (int i = 0; i < 3; ++i)
            Click("NextBike");
        ASSERT_EQ(garage().tempBikeNumber, 3);
        // Comparing the arrays compares the floats exactly, with no tolerance, so the bars must
        // hold these very values.
        EXPECT_EQ(Bars(), browsed);
        if (t == Test::tabSwitch) Click("BikeTabSelected");
        if (t == Test::purchase) Click("BuyBike");
        if (t == Test::back) garage().TopbarBackButton();
        EXPECT_EQ(Bars(), tested);
    }
    // Bikes 0 to 2 read the same either way.
    EXPECT_EQ(NewBikeSelectionScript::BrowseBars(1), NewBikeSelectionScript::OwnedBars(1));
}

// The two cases sit on either side of bike 1's price of 1500: with 1500 the purchase leaves 0,
// with 1499 the cash stays 1499 and the notice opens.
TEST_F(GarageTest, ABikeBoughtWithCashIsSavedAtOnceAndShortCashShowsTheNotice) {
    struct Case {
        int cash;
        bool bought;
    } cases[] = {{1500, true}, {1499, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        Fresh();
        record().currentCash.cash = c.cash;
        OpenGarage();
        Click("NextBike");
        Click("BuyBike");
        // Only the single frame run by Click lies between the purchase and this read, so the save
        // cannot wait for a later screen or for leaving the garage.
        const PrefrencesManager stored = Stored();
        EXPECT_EQ(stored.bikeSelection.at(1).bikeNumber, c.bought ? 1 : 0);
        EXPECT_EQ(stored.currentCash.cash, c.bought ? 0 : c.cash);
        EXPECT_EQ(Shown("NotEnoughCash"), !c.bought);
        EXPECT_EQ(Shown("Ride"), c.bought);
        EXPECT_EQ(NewBikeSelectionScript::currentBikeNumber, c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(PriceText(), " PURCHASED ");
        }
    }
}

// Button names count paints from 1 and the record counts from 0, so "Paint 2" is entry 1 in paints
// and bodyColors. The price is 500, hence the cases of 500 and 499.
TEST_F(GarageTest, APaintBoughtAtExactlyItsPriceLeavesNothingAndIsWorn) {
    struct Case {
        int cash;
        bool bought;
    } cases[] = {{500, true}, {499, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        Fresh();
        record().currentCash.cash = c.cash;
        OpenGarage();
        Click("Paint 2");
        EXPECT_EQ(Text("BuyPaint"), "BUY 500");
        EXPECT_TRUE(Shown("BuyPaint"));
        // Bike 0 is owned, yet Ride is withdrawn while a paint that is not owned is being tried
        // on.
        EXPECT_FALSE(Shown("Ride"));
        // The touched paint shows on the bike before it is bought.
        const Color blue = BikeTuningOf(0).paints[1];
        EXPECT_EQ(garage().bike1Materials.at(0)->color, blue);
        Click("BuyPaint");
        const PrefrencesManager stored = Stored();
        const BikeSelection& b = stored.bikeSelection.at(0);
        EXPECT_EQ(b.bodyColors.at(1), c.bought ? 1 : 0);
        EXPECT_EQ(stored.currentCash.cash, c.bought ? 0 : c.cash);
        EXPECT_EQ(Shown("NotEnoughCash"), !c.bought);
        if (c.bought) {
            EXPECT_EQ(b.lastTextureSelected, 1);
            EXPECT_TRUE(Shown("Ride"));
            EXPECT_FALSE(Shown("BuyPaint"));
            EXPECT_EQ(ChosenPaint(0), 1);
        } else {
            // Leaving puts the owned paint back.
            Click("CloseNotEnoughCash");
            Click("Back");
            // The material and the record are checked separately: the trial changed the colour on
            // the bike, but lastTextureSelected must still name paint 0.
            EXPECT_EQ(garage().bike1Materials.at(0)->color, BikeTuningOf(0).paints[0]);
            EXPECT_EQ(record().bikeSelection.at(0).lastTextureSelected, 0);
        }
    }
}

TEST_F(GarageTest, AVideoGivesTheShownBikeAndTheNoticeItsCash) {
    OpenGarage();
    Videos::Ready(world);
    Click("NextBike");
    Click("FreeBike");
    // The extra 0.1 s gives the reward a few frames to arrive after the video has ended.
    Run(Videos::kVideoSeconds + 0.1f);
    EXPECT_EQ(Stored().bikeSelection.at(1).bikeNumber, 1);
    EXPECT_TRUE(Shown("Ride"));
    // The request for a free bike must be over before the next video, which is watched for cash.
    // The last check of this test confirms that bike 2 was not handed out by it.
    EXPECT_FALSE(garage().isWatchVideoGetFreeBike);

    // With 100 in hand bike 2 at 8000 is out of reach. The video adds 1000, giving 1100, which
    // still does not buy the bike, so the notice closes with the bike unowned.
    record().currentCash.cash = 100;
    Click("NextBike");
    Click("BuyBike");
    ASSERT_TRUE(Shown("NotEnoughCash"));
    Click("WatchForCash");
    Run(Videos::kVideoSeconds + 0.1f);
    EXPECT_FALSE(Shown("NotEnoughCash"));
    EXPECT_EQ(Current(), "GarageView");
    EXPECT_EQ(Stored().currentCash.cash, 1100);
    EXPECT_EQ(Stored().bikeSelection.at(2).bikeNumber, 0);
}

TEST_F(GarageTest, ThePaintsToggleOnOwnedBikesOnly) {
    OpenGarage();
    ASSERT_TRUE(Shown("PaintToggle"));
    Click("PaintToggle");
    EXPECT_FALSE(Shown("Paints"));
    Click("PaintToggle");
    EXPECT_TRUE(Shown("Paints"));
    Click("NextBike");
    EXPECT_FALSE(Shown("PaintToggle"));
    // The toggle button is hidden on this bike, so its handler is called directly.
    garage().CustomizationFunctionClicked(true);  // nothing to paint, nothing to select
    EXPECT_FALSE(Shown("Paints"));
    EXPECT_FALSE(Shown("Ride"));
}

TEST_F(GarageTest, ABikeGivenByTheDailyRewardIsShownOwnedOnTheStand) {
    OpenGarage();
    // The unlock call works on tempBikeNumber, so the number must be set before it; the garage
    // itself opened on bike 0.
    garage().tempBikeNumber = 3;  // as the calendar's third day does
    garage().SetBikeForUnlockingWithVideo();
    EXPECT_EQ(BikeOnStand(), 3);
    EXPECT_TRUE(Shown("Ride"));
    EXPECT_EQ(Stored().bikeSelection.at(3).bikeNumber, 1);
    EXPECT_EQ(NewBikeSelectionScript::currentBikeNumber, 3);
}

TEST_F(GarageTest, ADamagedRecordOpensOnAnOwnedBikeAndBuysNothingItCannotKeep) {
    // Two bikes only, a paint list cut short and a paint and a ridden bike out of range.
    record().bikeSelection.resize(2);
    record().bikeSelection[0].bodyColors = {};
    record().bikeSelection[0].lastTextureSelected = 7;
    record().selectedBike.bikeNumber = 9;
    record().currentCash.cash = 100000;
    OpenGarage();
    // The ridden bike 9 does not exist, so the garage falls back to bike 0, and paint 7 falls back
    // to 0 in the same way.
    EXPECT_EQ(garage().tempBikeNumber, 0);
    EXPECT_EQ(garage().resetTextureValueIfLocked[0], 0);
    Click("Paint 2");
    Click("BuyPaint");  // the paint list grows to hold it
    EXPECT_EQ(record().bikeSelection[0].bodyColors, (std::vector<int>{0, 1, 0, 0}));
    for (int i = 0; i < 3; ++i)
        Click("NextBike");
    ASSERT_EQ(garage().tempBikeNumber, 3);
    Click("BuyBike");  // a bike the record has no place for stays for sale
    // Only the paint's 500 has gone, leaving 99500. The 20000 for bike 3 is not taken, because the
    // two-entry record could not keep the bike.
    EXPECT_EQ(record().currentCash.cash, 100000 - 500);
    EXPECT_TRUE(Shown("BuyBike"));
    EXPECT_EQ(record().bikeSelection.size(), 2u);
}

TEST_F(GarageTest, AfterAResetTheGarageAndTheRiddenBikeFallBackToAnOwnedOne) {
    Own(2);
    record().selectedBike.bikeNumber = 2;
    record().bikeSelection.at(2).bodyColors = {1, 1, 1, 1};
    record().bikeSelection.at(2).lastTextureSelected = 3;
    // Bike 0 gets a second paint as well, so the test can tell whether the reset also clears the
    // bike that is fallen back to.
    record().bikeSelection.at(0).bodyColors = {1, 1, 0, 0};
    record().bikeSelection.at(0).lastTextureSelected = 1;
    // These two checks prove that bike 2 and paint 3 were really in use before the reset;
    // otherwise the fallback below could pass without having happened.
    ASSERT_EQ(ChosenBike(), 2);
    ASSERT_EQ(ChosenPaint(2), 3);
    NewRemoveAllPreffs().RemoveAllPrefferncesData();
    ASSERT_EQ(record().bikeSelection.at(2).bikeNumber, 0);
    EXPECT_EQ(ChosenBike(), 0);
    EXPECT_EQ(ChosenPaint(0), 0) << "the reset took bike 0's second paint back";
    engine::GameObject* ridden = BuildChosenBike();
    EXPECT_EQ(ridden->GetComponent<BikeController>()->maxVelocityMagnitude,
              BikeTuningOf(0).maxVelocityMagnitude);
    // The test built this bike itself, so it removes it before the menu scene is opened.
    engine::Destroy(ridden);

    OpenGarage();
    EXPECT_EQ(garage().tempBikeNumber, 0);
    EXPECT_EQ(BikeOnStand(), 0);
    EXPECT_TRUE(Shown("Ride"));
    EXPECT_EQ(garage().bike1Materials.at(0)->color, BikeTuningOf(0).paints[0]);
}

}  // namespace
}  // namespace game::test
