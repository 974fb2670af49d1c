#pragma once
// The search for a "remote" rival: enabling a search panel shows "SEARCHING....", then after
// 3-5 s a rival with a name and flag from a random country (stored under "AIName" and
// "AICountryIndex"), and loads the race 1 s later. Without network it shows the no-network
// notice at 2 s, names the rival `botName` at 3 s (no flag) and loads at 4 s. No traffic ever
// leaves the device.
//
// The race reads the rival's name, flag and the stake after the menu scene is gone, so those
// three live class-wide (`OpponentName`, `OpponentFlag`, `betAmount`) rather than on the panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class findMultiPlayer : public engine::Behaviour {
  public:
    // Stored keys.
    static constexpr const char* kPlayerCountry = "playerCountry";
    static constexpr const char* kAIName = "AIName";
    static constexpr const char* kAICountryIndex = "AICountryIndex";
    static constexpr const char* kSearchingOnline = "SEARCHING....";
    static constexpr const char* kSearchingOffline = "SEARCHING...";
    static constexpr int kShownStake = 1000;  // the stake a freshly enabled panel shows
    // Seconds from enabling.
    static constexpr float kOfflineNoticeDelay = 2, kOfflineRevealDelay = 3, kLoadDelay = 1;

    // The panel enabled last (empty once the menu scene is gone).
    static engine::Ref<findMultiPlayer> findMultiPlayerInstan;
    // Whether the last search ran with network.
    static inline bool internetCheck = false;
    // The stake the multiplayer screens show: 1000 on every enabling, then the bet, then the
    // result screen's figures.
    static inline int betAmount = 0;
    // The rival of the last search as the search panel showed it: its name, and its flag when
    // the search ran online (null otherwise).
    static const std::string& OpponentName();
    static std::shared_ptr<engine::Sprite> OpponentFlag();
    // The player's name as the panels show it: the stored one, or "RIDER" while there is none
    // (the details panel closed without a name is not offered again).
    static std::string PlayerName(const PrefrencesManager& record);

    findMultiPlayer();

    engine::Ref<engine::Text> searchingTxt, playerNameTxt;
    std::vector<std::shared_ptr<engine::Sprite>> multiplayerBikes;  // rival pictures, mode 2
    std::vector<std::shared_ptr<engine::Sprite>> multiplayerAtlas;  // flags by country index
    engine::Ref<engine::UiImage> flagImgOpponent;  // its parent holds the rival's flag display
    engine::Ref<engine::Text> countryNameTxtOpponent;
    engine::Ref<engine::UiImage> flagImgPlayer;
    engine::Ref<engine::Text> countryNameTxtPlayer;
    engine::Ref<engine::GameObject> noConnectivity;
    PrefrencesManager* prefManager;
    std::vector<std::string> brazilNames, egyptNames, indiaNames, indonesiaNames, mexicoNames,
        pakistanNames, russiaNames, thailandNames, ukNames, usaNames;
    std::shared_ptr<engine::Sprite> selectedPlayer;  // the rival's picture outside mode 2
    engine::Ref<engine::UiImage> blackPlayer;
    std::string botName = "CPU";

    void OnEnable() override;

    void resetData();
    void resetNoNetData();
    void MultiPlayerSelected();
    void NoNetMultiPlayerSelected();
    void WaitForCon();
    void loadLevel();
    // A random name of country `index` (0-9, in the atlas order); empty when its list is.
    std::string getName(int index);
    // The name list of a country index; null outside 0-9.
    const std::vector<std::string>* NamesOf(int index) const;
    // Fills the ten name lists and the flag atlas from the game's country table.
    void UseCountryTable();

  private:
    void ShowPlayer();
    void ShowOpponentName(const std::string& name);
    void RefreshPlayerCountry();
    void LoadSelectedLevel();
    bool Online() const;
};

}  // namespace game
