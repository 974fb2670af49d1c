// The garage's rider tabs: browsing onto an owned character or outfit selects it at once and the
// garage's back restores the committed choice; the outfit tab is character 0's alone; purchases
// and free videos own what is shown and are saved at once; a reset that leaves the record on an
// outfit or character it no longer owns opens on owned ones.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/bike/rider_templates.h"
#include "game/menus/new_bike_selection_script.h"
#include "game/progress/new_remove_all_preffs.h"
#include "game/progress/progress_store.h"
#include "menu_fixture.h"
#include "tests/support/video_fixture.h"

namespace game::test {
namespace {

class RiderTabsTest : public MenuTest {
  protected:
    Videos videos;
    // The stored record as a new start would read it.
    nlohmann::json StoredRiders() {
        return nlohmann::json::parse(engine::Prefs::GetString("prefsData"))["riderCustoms"];
    }
    // Sets the record before the garage starts (the menu's store reads what is stored).
    void Own(std::vector<int> characters, std::vector<int> outfits, int character = 0,
             int outfit = 0, int cash = 100000) {
        EnsureProgressLoaded();
        RiderCustoms& r = record().riderCustoms;
        r.ValueOfCurrentCharacter = std::move(characters);
        r.totalPresetsValue = std::move(outfits);
        r.selectedCharacterNumber = character;
        r.selectedPresetValue = outfit;
        record().currentCash.cash = cash;
        SaveProgress();
    }
    NewBikeSelectionScript& OpenGarage() {
        OpenMenu();
        Click("Garage");
        EXPECT_EQ(Current(), "GarageView");
        return *NewBikeSelectionScript::bikeSelectionInstance.get();
    }
    // The character seated on the showroom bikes (-1 when none or several show).
    int SeatedCharacter() {
        int seated = -1;
        for (const auto& b : garage().bike) {
            auto* c = b->GetComponent<BikeController>();
            for (std::size_t i = 0; i < c->charactersObject.size(); ++i)
                if (c->charactersObject[i]->activeSelf()) {
                    if (seated != -1 && seated != static_cast<int>(i)) return -1;
                    seated = static_cast<int>(i);
                }
        }
        return seated;
    }
    // The outfit character 0 wears in the showroom (-1 when it matches none).
    int WornOutfit() {
        const auto& helmets = garage().helmetMat;
        if (helmets.empty()) return -1;
        for (int o = 0; o < kOutfitCount; ++o)
            if (helmets.front()->mainTexture == OutfitTextures(o)[0]) return o;
        return -1;
    }
    std::string TextOf(const char* button) {
        engine::GameObject* o = driver.Find(button);
        return o ? o->GetComponentInChildren<engine::Text>(true)->text() : "";
    }
    NewBikeSelectionScript& garage() {
        return *NewBikeSelectionScript::bikeSelectionInstance.get();
    }
};

TEST_F(RiderTabsTest, AnOwnedCharacterIsWrittenAtOnceAndBackRestoresTheCommittedOne) {
    Own({1, 1, 0}, {1, 0, 0, 0, 0});
    NewBikeSelectionScript& g = OpenGarage();
    Click("BikerTab");
    EXPECT_TRUE(Shown("PrevRider") == false && Shown("NextRider"));
    Click("NextRider");  // BRUTE, owned: selected at once, in the record and the store
    EXPECT_EQ(record().riderCustoms.selectedCharacterNumber, 1);
    EXPECT_EQ(StoredRiders()["selectedCharacterNumber"], 1);
    EXPECT_EQ(g.tempValueOfCurrentNumber, 1);
    EXPECT_TRUE(Shown("SelectRider"));
    EXPECT_EQ(SeatedCharacter(), 1);
    Click("NextRider");  // FLASH, for sale: shown, not selected
    EXPECT_EQ(g.characterNumber, 2);
    EXPECT_EQ(SeatedCharacter(), 2);
    EXPECT_EQ(record().riderCustoms.selectedCharacterNumber, 1);
    EXPECT_FALSE(Shown("SelectRider"));
    EXPECT_TRUE(Shown("BuyRider") && Shown("FreeRider") && Shown("RiderLocked"));
    EXPECT_EQ(TextOf("BuyRider"), "BUY " + std::to_string(g.characterPrice[2]));
    EXPECT_FALSE(Shown("NextRider"));

    Click("Back");  // the committed character is the owned one browsing moved to
    EXPECT_EQ(g.characterNumber, 1);
    EXPECT_EQ(record().riderCustoms.selectedCharacterNumber, 1);
    EXPECT_EQ(SeatedCharacter(), 1);
}

TEST_F(RiderTabsTest, AnOwnedOutfitIsWrittenAtOnceAndBackRestoresTheCommittedOne) {
    Own({1, 0, 0}, {1, 0, 1, 0, 0});
    NewBikeSelectionScript& g = OpenGarage();
    Click("OutfitTab");
    EXPECT_EQ(WornOutfit(), 0);
    Click("NextOutfit");  // for sale: worn for a look, not selected
    EXPECT_EQ(WornOutfit(), 1);
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 0);
    EXPECT_EQ(TextOf("BuyOutfit"), "BUY " + std::to_string(g.characterPresetPrice[1]));
    Click("NextOutfit");  // owned: selected at once
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 2);
    EXPECT_EQ(StoredRiders()["selectedPresetValue"], 2);
    EXPECT_EQ(g.tempValueOfPresetNumber, 2);
    Click("NextOutfit");
    Click("NextOutfit");  // the last: no next
    EXPECT_EQ(g.presetNumber, 4);
    EXPECT_FALSE(Shown("NextOutfit"));
    EXPECT_TRUE(Shown("PrevOutfit"));
    Click("Back");
    EXPECT_EQ(g.presetNumber, 2);
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 2);
    EXPECT_EQ(WornOutfit(), 2);
}

TEST_F(RiderTabsTest, CharactersOneAndTwoHideTheOutfitTab) {
    Own({1, 1, 1}, {1, 1, 1, 1, 1});
    OpenGarage();
    Click("BikerTab");
    const bool outfitTab[kRiderCount] = {true, false, false};
    for (int c = 0; c < kRiderCount; ++c) {
        if (c > 0) Click("NextRider");
        EXPECT_EQ(garage().characterNumber, c);
        EXPECT_EQ(Shown("OutfitTab"), outfitTab[c]) << c;
    }
    Click("PrevRider");
    Click("PrevRider");
    EXPECT_TRUE(Shown("OutfitTab"));
}

TEST_F(RiderTabsTest, APresetBoughtWhileAnotherCharacterIsShownIsOwned) {
    Own({1, 1, 0}, {1, 0, 0, 0, 0});
    NewBikeSelectionScript& g = OpenGarage();
    Click("BikerTab");
    Click("NextRider");  // BRUTE shown: no outfit tab
    g.presetNumber = 3;  // the outfit browsed before
    const int cash = record().currentCash.cash;
    g.PurchasePresetLogic();
    EXPECT_EQ(record().riderCustoms.totalPresetsValue[3], 1);
    EXPECT_EQ(StoredRiders()["totalPresetsValue"][3], 1);
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 3);
    EXPECT_EQ(record().currentCash.cash, cash - g.characterPresetPrice[3]);
    EXPECT_TRUE(g.senseOfAchievementSound->isPlaying());
    EXPECT_EQ(g.characterNumber, 1);
}

// A purchase succeeds at exactly the price and is refused a cash short, with the notice.
TEST_F(RiderTabsTest, BuyingACharacterOrOutfitAtTheEdgeOfTheCash) {
    struct Case {
        bool outfit;
        int shortBy;  // cash below the price
    } cases[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};
    for (const Case& c : cases) {
        Own({1, 0, 0}, {1, 0, 0, 0, 0}, 0, 0, 0);
        NewBikeSelectionScript& g = OpenGarage();
        Click(c.outfit ? "OutfitTab" : "BikerTab");
        Click(c.outfit ? "NextOutfit" : "NextRider");
        const int price = c.outfit ? g.characterPresetPrice[1] : g.characterPrice[1];
        record().currentCash.cash = price - c.shortBy;
        g.senseOfAchievementSound->Stop();
        Click(c.outfit ? "BuyOutfit" : "BuyRider");
        const bool bought = c.shortBy == 0;
        const std::vector<int>& owned = c.outfit ? record().riderCustoms.totalPresetsValue
                                                 : record().riderCustoms.ValueOfCurrentCharacter;
        EXPECT_EQ(owned[1], bought ? 1 : 0) << c.outfit << c.shortBy;
        EXPECT_EQ(record().currentCash.cash, bought ? 0 : price - 1);
        EXPECT_EQ(Shown("NotEnoughCash"), !bought);
        EXPECT_EQ(g.senseOfAchievementSound->isPlaying(), bought);
        EXPECT_EQ(StoredRiders()[c.outfit ? "totalPresetsValue" : "ValueOfCurrentCharacter"][1],
                  bought ? 1 : 0);
        if (bought) {
            EXPECT_TRUE(Shown(c.outfit ? "SelectOutfit" : "SelectRider"));
        }
        TearDown();
    }
}

TEST_F(RiderTabsTest, FreeForAVideoOwnsTheShownCharacterOrOutfit) {
    Own({1, 0, 0}, {1, 0, 0, 0, 0});
    NewBikeSelectionScript& g = OpenGarage();
    Videos::Ready(world);
    Click("BikerTab");
    Click("NextRider");
    Click("NextRider");
    Click("FreeRider");
    Run(Videos::kVideoSeconds + 0.1f);  // watched to the end
    EXPECT_EQ(record().riderCustoms.ValueOfCurrentCharacter[2], 1);
    EXPECT_EQ(record().riderCustoms.selectedCharacterNumber, 2);
    EXPECT_FALSE(g.isWatchVideoGetFreeCharacter);
    Click("PrevRider");
    Click("PrevRider");
    Click("OutfitTab");
    Click("NextOutfit");
    Click("FreeOutfit");
    Run(Videos::kVideoSeconds + 0.1f);
    EXPECT_EQ(record().riderCustoms.totalPresetsValue[1], 1);
    EXPECT_EQ(StoredRiders()["totalPresetsValue"][1], 1);
    EXPECT_FALSE(g.isWatchVideoGetFreeCharacterCustom);
}

TEST_F(RiderTabsTest, SelectingTheRiderCommitsItAndOpensTheModeSelection) {
    Own({1, 0, 1}, {1, 0, 0, 0, 0});
    OpenGarage();
    Click("BikerTab");
    Click("NextRider");
    Click("NextRider");
    Click("SelectRider");
    EXPECT_EQ(Current(), "ModeSelection");
    EXPECT_EQ(StoredRiders()["selectedCharacterNumber"], 2);
}

// The reset takes the outfits back but leaves their selection: the garage and the ridden bike
// fall back to owned ones.
TEST_F(RiderTabsTest, AfterAResetTheGarageOpensOnAnOwnedOutfitAndCharacter) {
    Own({1, 0, 0}, {1, 0, 0, 1, 0}, 2, 3);  // a character the record does not own, too
    NewRemoveAllPreffs reset;
    reset.RemoveAllPrefferncesData();
    EXPECT_EQ(record().riderCustoms.totalPresetsValue, (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 3);
    SaveProgress();
    NewBikeSelectionScript& g = OpenGarage();
    EXPECT_EQ(g.presetNumber, 0);
    EXPECT_EQ(g.characterNumber, 0);
    EXPECT_EQ(record().riderCustoms.selectedPresetValue, 0);
    EXPECT_EQ(record().riderCustoms.selectedCharacterNumber, 0);
    EXPECT_EQ(WornOutfit(), 0);
    EXPECT_EQ(SeatedCharacter(), 0);
}

}  // namespace
}  // namespace game::test
