#pragma once
// The progress record: everything the player has earned or chosen. Field names are also the
// keys of its JSON text, so they keep their historical spelling; the declaration order is the
// key order. One shared instance lives for the whole process (Shared()).
//
// Flags for "open" and "owned" are integers tested for the value 1; 0 is the only value the
// game writes for locked.
#include <string>
#include <vector>

#include "game/progress/objectives.h"

namespace game {

struct contractObjective {
    Objectives contractLevelObjective = Objectives::finnishLine;
    template <class V>
    void fields(V& v) {
        v("contractLevelObjective", contractLevelObjective);
    }
};

// The three contracts of a level and the stars earned for them (1 = earned for good).
struct Star {
    std::vector<std::string> contractText;
    std::vector<contractObjective> levelsObjective;
    std::vector<int> star;
    template <class V>
    void fields(V& v) {
        v("contractText", contractText);
        v("levelsObjective", levelsObjective);
        v("star", star);
    }
};

struct Level {
    std::string levelName;
    int LevelNumber = 0;
    int levelUnlocked = 0;
    // Set when the last level of an environment is finished, so the level list shows it as
    // played instead of as the next to play.
    bool isLevelPlayed = false;
    Star totalStar;
    template <class V>
    void fields(V& v) {
        v("levelName", levelName);
        v("LevelNumber", LevelNumber);
        v("levelUnlocked", levelUnlocked);
        v("isLevelPlayed", isLevelPlayed);
        v("totalStar", totalStar);
    }
};

// 0 desert (20 levels), 1 lava (10), 2 snow (10), 3 city (2 playable).
struct Enviroment {
    std::string EnviromentName;
    int environmentUnlocked = 0;
    std::vector<Level> levels;
    template <class V>
    void fields(V& v) {
        v("EnviromentName", EnviromentName);
        v("environmentUnlocked", environmentUnlocked);
        v("levels", levels);
    }
};

// 0 easy, 1 multiplayer, 2 challenge (the bet race has no entry).
struct Mode {
    std::string ModeName;
    int modeUnlocked = 0;
    std::vector<Enviroment> enviroment;
    template <class V>
    void fields(V& v) {
        v("ModeName", ModeName);
        v("modeUnlocked", modeUnlocked);
        v("enviroment", enviroment);
    }
};

struct BikeSelection {
    int bikeNumber = 0;  // ownership flag despite its name: 1 = owned
    int lastTextureSelected = 0;
    std::vector<int> bodyColors;  // per paint: 1 = owned for this bike
    template <class V>
    void fields(V& v) {
        v("bikeNumber", bikeNumber);
        v("lastTextureSelected", lastTextureSelected);
        v("bodyColors", bodyColors);
    }
};

struct lastSelectedBike {
    int bikeNumber = 0;  // index of the ridden bike
    template <class V>
    void fields(V& v) {
        v("bikeNumber", bikeNumber);
    }
};

struct RiderCustoms {
    // Carried in the text for older saves; nothing reads them.
    std::vector<int> helmets, torsos, trousers, gloves, shoes;
    int selectedPresetValue = 0;
    int selectedCharacterNumber = 0;
    std::vector<int> totalPresetsValue;        // per outfit preset: 1 = owned
    std::vector<int> ValueOfCurrentCharacter;  // per rider character: 1 = owned
    template <class V>
    void fields(V& v) {
        v("helmets", helmets);
        v("torsos", torsos);
        v("trousers", trousers);
        v("gloves", gloves);
        v("shoes", shoes);
        v("selectedPresetValue", selectedPresetValue);
        v("selectedCharacterNumber", selectedCharacterNumber);
        v("totalPresetsValue", totalPresetsValue);
        v("ValueOfCurrentCharacter", ValueOfCurrentCharacter);
    }
};

struct CashManagerClass {
    int cash = 0;
    template <class V>
    void fields(V& v) {
        v("cash", cash);
    }
};

struct GameQualitySetting {
    int lastQuality = 1;  // 0 low, 1 medium, 2 high
    template <class V>
    void fields(V& v) {
        v("lastQuality", lastQuality);
    }
};

struct VolumeController {
    float gameVolume = 1.0f;  // sound effects, fraction 0..1
    // Music volume in PERCENT, 0..100, everywhere it is stored. Code that hands it to an audio
    // source divides by 100 (MusicFraction); code that takes a fraction from a slider
    // multiplies by 100 before storing (SetMusicFraction).
    float musicVolume = 100.0f;
    float MusicFraction() const;
    void SetMusicFraction(float fraction);
    template <class V>
    void fields(V& v) {
        v("gameVolume", gameVolume);
        v("musicVolume", musicVolume);
    }
};

struct PrefrencesManager {
    std::vector<Mode> mode;
    int lastSelectedMode = 1;        // 1-based: 1 easy, 2 multiplayer, 3 challenge, 4 bet race
    int lastSelecteEnvironment = 0;  // 0 desert, 1 lava, 2 snow, 3 city
    int lastSelecteLevel = 0;        // 0-based
    std::vector<BikeSelection> bikeSelection;
    lastSelectedBike selectedBike;
    RiderCustoms riderCustoms;
    CashManagerClass currentCash;
    GameQualitySetting qualitySetting;
    VolumeController volumeSettings;
    int zorviFuelCount = 0;
    int isRateUsClicked = 0;
    int session_Count = 0;
    int temp_session_Count = 0;
    int howManyAdsWatched = 0;
    int setValueForOnce = 0;
    bool isMultiplayer_Data_Entered = false;
    std::string playerNameForMultiPlayer;
    int useThisForCheckingFirstTimeInstall = 0;
    bool isMenu = false;
    bool isLavaLoaded = false;
    bool isSnowLoaded = false;
    bool isCityLoaded = false;
    bool isWhatNewPanelViewed2 = false;
    int dailyRewardNumber = 1;
    int betAmount = 0;
    bool isEverythingUnlocked = false;
    bool isGamePlayedOnce = false;
    int uniqueLevels = 0;

    template <class V>
    void fields(V& v) {
        v("mode", mode);
        v("lastSelectedMode", lastSelectedMode);
        v("lastSelecteEnvironment", lastSelecteEnvironment);
        v("lastSelecteLevel", lastSelecteLevel);
        v("bikeSelection", bikeSelection);
        v("selectedBike", selectedBike);
        v("riderCustoms", riderCustoms);
        v("currentCash", currentCash);
        v("qualitySetting", qualitySetting);
        v("volumeSettings", volumeSettings);
        v("zorviFuelCount", zorviFuelCount);
        v("isRateUsClicked", isRateUsClicked);
        v("session_Count", session_Count);
        v("temp_session_Count", temp_session_Count);
        v("howManyAdsWatched", howManyAdsWatched);
        v("setValueForOnce", setValueForOnce);
        v("isMultiplayer_Data_Entered", isMultiplayer_Data_Entered);
        v("playerNameForMultiPlayer", playerNameForMultiPlayer);
        v("useThisForCheckingFirstTimeInstall", useThisForCheckingFirstTimeInstall);
        v("isMenu", isMenu);
        v("isLavaLoaded", isLavaLoaded);
        v("isSnowLoaded", isSnowLoaded);
        v("isCityLoaded", isCityLoaded);
        v("isWhatNewPanelViewed2", isWhatNewPanelViewed2);
        v("dailyRewardNumber", dailyRewardNumber);
        v("betAmount", betAmount);
        v("isEverythingUnlocked", isEverythingUnlocked);
        v("isGamePlayedOnce", isGamePlayedOnce);
        v("uniqueLevels", uniqueLevels);
    }

    // The one instance of the process, holding the initial content until the progress store
    // applies the first-run defaults or reads the stored text over it.
    static PrefrencesManager& Shared();
    // Replaces the shared instance with a fresh copy of the initial content (tests).
    static void ResetShared();
    // The initial content as shipped in assets/progress/initial_progress.json.
    static PrefrencesManager InitialContent();
};

}  // namespace game
