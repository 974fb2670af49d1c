#pragma once
// The values of this build that belong to outside services rather than to play: which video
// service shows rewarded videos, the advertising unit ids and identifiers, the store page the
// rate prompts open, the share text, and the menu's about links. They are read once at start
// from assets/settings/service_settings.json, then from a player's own copy in the data folder
// whose keys replace the shipped ones; a file that cannot be read costs one log line and the
// game runs on with what it had (the defaults below for the shipped file).
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ServiceSettings {
    enum class VideoService {
        local,  // the game's own video reel stands in for the advertising network
        none,   // a build without videos: every request shows the no-video notice
    };

    std::string videoService = "local";  // "local" or "none"
    // Primary advertising SDK: rewarded video and app-open unit ids, and the test units that
    // replace them when isTestID is set.
    std::string _primary_Rewarded = "stuntbike-primary-rewarded-0001";
    std::string _primary_app_open_ad = "stuntbike-primary-app-open-0001";
    std::string _test_Rewarded = "test-primary-rewarded";
    std::string _test_app_open_ad = "test-primary-app-open";
    // Fallback advertising SDK: its game identifier and rewarded placement.
    std::string _fallback_game_id = "5000001";
    std::string myPlacementId = "Rewarded_Android";
    bool isTestID = false;
    // The game's store page (the rate-us panel and the menu's rate button).
    std::string linkForRateUs = "https://stuntbike.example/store";
    // Sharing opens shareLink with the share text (and the store page) as its "text" query.
    std::string shareLink = "https://stuntbike.example/share";
    std::string shareText = "I am riding stunts in Stunt Bike! Race me:";
    std::string privacyLink = "https://stuntbike.io/privacy";
    std::string aboutusLink = "https://stuntbike.io/about";
    // The downloadable environments: the folder address of the content catalogue (http, https
    // or file; empty: the content folder that comes with the game), and the content keys of
    // each environment's scenery and of its levels, by level number (a level without a key of
    // its own plays the environment's first).
    std::string contentUrl;
    std::string lavaScene = "lava/scenery";
    std::string snowScene = "snow/scenery";
    std::string cityScene = "city/scenery";
    std::vector<std::string> group1Levels{"lava/01"};
    std::vector<std::string> group2Levels{"snow/01"};
    std::vector<std::string> cityLevels{"city/01"};

    template <class V>
    void fields(V& v) {
        v("videoService", videoService);
        v("_primary_Rewarded", _primary_Rewarded);
        v("_primary_app_open_ad", _primary_app_open_ad);
        v("_test_Rewarded", _test_Rewarded);
        v("_test_app_open_ad", _test_app_open_ad);
        v("_fallback_game_id", _fallback_game_id);
        v("myPlacementId", myPlacementId);
        v("isTestID", isTestID);
        v("linkForRateUs", linkForRateUs);
        v("shareLink", shareLink);
        v("shareText", shareText);
        v("privacyLink", privacyLink);
        v("aboutusLink", aboutusLink);
        v("contentUrl", contentUrl);
        v("lavaScene", lavaScene);
        v("snowScene", snowScene);
        v("cityScene", cityScene);
        v("group1Levels", group1Levels);
        v("group2Levels", group2Levels);
        v("cityLevels", cityLevels);
    }

    // The video service named by videoService ("local" for a word it does not know).
    VideoService videos() const;
    // The primary SDK's unit ids in use: the test units when isTestID is set.
    const std::string& rewardedUnit() const {
        return isTestID ? _test_Rewarded : _primary_Rewarded;
    }
    const std::string& appOpenUnit() const {
        return isTestID ? _test_app_open_ad : _primary_app_open_ad;
    }
    // The address that shares the game: shareLink?text=<shareText and the store page>, the
    // text percent-encoded so that it stays one address.
    std::string ShareAddress() const;

    // Reads a settings file; keys it lacks keep their defaults. A missing or unreadable file
    // costs one log line and gives the defaults; so does an unknown video service word, which
    // then counts as "local".
    static ServiceSettings Read(const std::string& path);
    // Reads an optional file over `base`: its keys replace base's. No file changes nothing
    // silently; an unreadable one (or an unknown video word) keeps base, with one log line.
    static ServiceSettings ReadOver(ServiceSettings base, const std::string& path);
    // The file shipped in the assets folder.
    static std::string ShippedPath();

    // The settings of this run: the shipped file, read on first use. The game calls Load at
    // start, once the assets folder is known, with the player's copy (empty: none).
    static const ServiceSettings& Current();
    static void Load(const std::string& userPath = {});
    // Replaces the settings of this run (tests, command-line choices).
    static void Set(ServiceSettings settings);
};

// Percent-encodes everything but unreserved characters (RFC 3986), so any text can ride in a
// query without changing the address around it.
std::string PercentEncode(std::string_view text);

}  // namespace game
