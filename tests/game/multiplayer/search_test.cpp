// The countries and the search for a rival: names from the rival's own country, the stored
// keys, the offline path's bot, the timings, and the player's own flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/texture2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"

using namespace engine;
using namespace game;

namespace {

TEST(CountriesTest, TenFlagsAndNameListsOfTheirOwn) {
    std::set<std::string> riders, shownNames;
    std::set<std::string> pictures;  // the pixels as bytes
    for (int i = 0; i < countries::kCount; ++i) {
        SCOPED_TRACE(countries::Name(i));
        const auto flag = countries::CountryFlag(i);
        ASSERT_TRUE(flag && flag->texture);
        EXPECT_EQ(flag->name, countries::Name(i));  // the panels show the picture's name
        // Flags are 3:2, written without division: a width of 3 parts and a height of 2 give 6 on
        // both sides.
        EXPECT_EQ(flag->texture->width() * 2, flag->texture->height() * 3);
        // Compares the handles, not the pictures: a second call must return the very same object.
        // Other tests rely on this when they compare a shown flag with CountryFlag.
        EXPECT_EQ(countries::CountryFlag(i), flag);  // made once
        std::string bytes;
        for (const Color32& c : flag->texture->pixels32())
            bytes += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b),
                      static_cast<char>(c.a)};
        // A set keeps equal entries once, so two countries with the same pixels would bring the
        // count below 10.
        pictures.insert(bytes);
        shownNames.insert(countries::Name(i));
        ASSERT_FALSE(countries::RiderNames(i).empty());
        for (const std::string& n : countries::RiderNames(i)) {
            EXPECT_FALSE(n.empty());
            // insert reports false in second when the name is already present, which catches a
            // repeat within one list as well as across two. A shared name would leave the rival's
            // country ambiguous.
            EXPECT_TRUE(riders.insert(n).second) << n << " is in two lists";
        }
    }
    EXPECT_EQ(pictures.size(), 10u);
    EXPECT_EQ(shownNames.size(), 10u);
    // Saved games hold the country as an index, so reordering the table would give players another
    // country. The first and last entries pin the order.
    EXPECT_EQ(countries::Name(0), "INDIA");  // the stored indices' order
    EXPECT_EQ(countries::Name(9), "UK");
    // An index out of range falls back to the first country and not to the nearest one: 10 gives
    // 0, not 9.
    EXPECT_EQ(countries::Clamp(10), 0);
    EXPECT_EQ(countries::Clamp(-1), 0);
}

// One search panel as the menu builds it: the rival's name, both flags and country names, the
// flag display group and the no-network notice.
class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        PrefrencesManager::ResetShared();
        PrefrencesManager::Shared().playerNameForMultiPlayer = "Rider One";
    }

    // Builds the panel switched off, wires its fields and only then activates it, because enabling
    // the panel starts the search and writes to those fields. With network an ads manager
    // reporting a connection exists first; without one, the search takes the offline path.
    findMultiPlayer* Panel(bool network) {
        if (network) {
            ads = GameObject::Create("Ads")->AddComponent<_ads_manager>();
            ads->isUserHaveInternet = true;
        }
        GameObject* root = GameObject::Create("Search");
        root->SetActive(false);
        auto* p = root->AddComponent<findMultiPlayer>();
        p->UseCountryTable();
        auto text = [&](const char* name, Transform* parent) {
            return GameObject::Create(name, parent)->AddComponent<Text>();
        };
        p->searchingTxt = text("Rival", root->transform());
        p->playerNameTxt = text("Player", root->transform());
        // Groups the rival's flag and country name so that both are hidden and shown together. The
        // tests watch this group and not its two children.
        GameObject* display = GameObject::Create("RivalFlag", root->transform());
        rivalDisplay = display;
        p->flagImgOpponent =
            GameObject::Create("Flag", display->transform())->AddComponent<UiImage>();
        p->countryNameTxtOpponent = text("Country", display->transform());
        p->flagImgPlayer = GameObject::Create("MyFlag", root->transform())->AddComponent<UiImage>();
        p->countryNameTxtPlayer = text("MyCountry", root->transform());
        p->noConnectivity = GameObject::Create("NoNet", root->transform());
        root->SetActive(true);
        return p;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // Seconds until the rival's name replaces the searching text.
    float UntilRevealed(findMultiPlayer& p, const std::string& searching) {
        float t = 0;
        // The limit of 10 s keeps a search that never ends from hanging the test: the caller then
        // sees a wait of about 10 and fails. The text must match exactly, as the searching text
        // differs with the network, four dots online and three offline.
        while (p.searchingTxt->text() == searching && t < 10) {
            world.Frame(0.02f);
            t += 0.02f;
        }
        return t;
    }

    World world;
    _ads_manager* ads = nullptr;
    GameObject* rivalDisplay = nullptr;
};

// Repeats the search 40 times because country, name and wait vary from one to the next. Each round
// checks that the shown name, the stored keys and the static accessors all describe the same
// rival.
TEST_F(SearchTest, TheOnlineRivalComesFromItsOwnCountryAndIsStored) {
    findMultiPlayer* p = Panel(true);
    std::set<int> countriesSeen;
    std::set<int> waits;
    for (int search = 0; search < 40; ++search) {
        SCOPED_TRACE(search);
        if (search > 0) {  // the panel's creation started the first search
            p->gameObject()->SetActive(false);
            // Switching the panel off and on starts a new search, which must first return to the
            // searching text and hide the former rival's flag.
            p->gameObject()->SetActive(true);
        }
        EXPECT_TRUE(findMultiPlayer::internetCheck);
        EXPECT_EQ(p->searchingTxt->text(), "SEARCHING....");
        EXPECT_FALSE(rivalDisplay->activeSelf());
        const float wait = UntilRevealed(*p, "SEARCHING....");
        waits.insert(static_cast<int>(wait + 0.5f));
        // The wait is a whole number of seconds. It is measured in frames of 0.02 s, so it may be
        // off by one frame plus a little rounding from the repeated addition.
        EXPECT_NEAR(wait, std::round(wait), 0.021f);

        const int country = Prefs::GetInt("AICountryIndex", -1);
        ASSERT_GE(country, 0);
        ASSERT_LT(country, countries::kCount);
        countriesSeen.insert(country);
        const std::string& name = p->searchingTxt->text();
        const auto& own = countries::RiderNames(country);
        EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << name;
        EXPECT_EQ(Prefs::GetString("AIName"), name);
        EXPECT_EQ(findMultiPlayer::OpponentName(), name);
        EXPECT_EQ(findMultiPlayer::OpponentFlag(), countries::CountryFlag(country));
        EXPECT_EQ(p->countryNameTxtOpponent->text(), countries::Name(country));
        EXPECT_TRUE(rivalDisplay->activeSelf());
        EXPECT_FALSE(p->noConnectivity->activeSelf());
        Run(1.1f);  // the hand-over to loading; nothing cancels a started search
    }
    // Each of the three waits has to occur. If they were equally likely, the chance of missing a
    // given one in 40 searches would be (2/3)^40, about one in ten million.
    EXPECT_EQ(waits, (std::set<int>{3, 4, 5}));
    EXPECT_GT(countriesSeen.size(), 5u);
}

TEST_F(SearchTest, WithoutNetworkTheBotRacesAndTheStoredCountryStays) {
    // An earlier online rival. The name must be replaced by the bot's, while the country index has
    // to survive, so an offline race does not disturb it.
    Prefs::SetInt("AICountryIndex", 7);
    Prefs::SetString("AIName", "Diego_MX");
    findMultiPlayer* p = Panel(false);
    EXPECT_FALSE(findMultiPlayer::internetCheck);
    EXPECT_EQ(p->searchingTxt->text(), "SEARCHING...");
    EXPECT_FALSE(rivalDisplay->activeSelf());
    // 98 frames, one step short of certainty: the notice must still be hidden. Two more frames
    // reach 2.00 s and show it, and another 50 reach 3.00 s, when the bot's name appears.
    Run(1.96f);
    EXPECT_FALSE(p->noConnectivity->activeSelf());
    Run(0.04f);
    EXPECT_TRUE(p->noConnectivity->activeSelf());
    EXPECT_EQ(p->searchingTxt->text(), "SEARCHING...");
    Run(1.0f);
    EXPECT_EQ(p->searchingTxt->text(), "CPU");
    EXPECT_EQ(Prefs::GetString("AIName"), "CPU");
    EXPECT_EQ(Prefs::GetInt("AICountryIndex", -1), 7);
    EXPECT_EQ(findMultiPlayer::OpponentName(), "CPU");
    // Null although a country is still stored: offline, the flag is withheld rather than looked up
    // from the old index.
    EXPECT_EQ(findMultiPlayer::OpponentFlag(), nullptr);
    EXPECT_FALSE(rivalDisplay->activeSelf());
}

TEST_F(SearchTest, ThePlayerShowsTheStoredCountryAndEveryEnablingShowsTheDefaultStake) {
    struct Case {
        int stored;  // -1: never chosen
        int shown;
    };
    // The first case has no key at all and 42 lies outside the table; both show country 0. Index 9
    // is the last valid one and must be shown as it is.
    for (const Case c : {Case{-1, 0}, Case{5, 5}, Case{9, 9}, Case{42, 0}}) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteKey("playerCountry");
        if (c.stored >= 0) Prefs::SetInt("playerCountry", c.stored);
        // Set to something other than 1000, so that the check below shows the panel writing the
        // default stake when it is enabled.
        findMultiPlayer::betAmount = 5000;
        findMultiPlayer* p = Panel(false);
        EXPECT_EQ(findMultiPlayer::findMultiPlayerInstan.get(), p);
        EXPECT_EQ(findMultiPlayer::betAmount, 1000);
        EXPECT_EQ(p->flagImgPlayer->sprite, countries::CountryFlag(c.shown));
        EXPECT_EQ(p->countryNameTxtPlayer->text(), countries::Name(c.shown));
        EXPECT_EQ(p->playerNameTxt->text(), "Rider One");
        // Removes the panel, and the frame after it lets the removal take effect, so the next case
        // does not share the world with an old search.
        Destroy(p->gameObject());
        Run(0.02f);
    }
}

}  // namespace
