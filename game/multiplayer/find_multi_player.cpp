/*
 * Stages the search for a rival, then starts the race. OnEnable resets the panel for the
 * connection state it finds and schedules the rest: online, MultiPlayerSelected draws a country
 * and a name at random from the local lists; offline, timed calls show a notice and the bot. Both
 * paths store the rival's name in the preferences and schedule loadLevel, which goes through the
 * menu's loading view or, inside a level, through CompleteStats. The rival's shown name and flag
 * are file statics, so they are shared between instances and outlive the panel.
 */
#include "game/multiplayer/find_multi_player.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/prefs.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/level/complete_stats.h"
#include "game/level/game_manager.h"
#include "game/menus/generic_buttons_manager.h"
#include "game/menus/level_selection_manager.h"
#include "game/menus/ui_views.h"
#include "game/multiplayer/countries.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"

namespace game {

engine::Ref<findMultiPlayer> findMultiPlayer::findMultiPlayerInstan;

namespace {
constexpr int kMultiplayerMode = 2;
constexpr int kCity = 3, kCityLevels = 2;
// The menu's loading view shows this long before the race's scene loads.
constexpr float kMenuLoadDelay = 1.1f;

std::string& ShownName() {
    static std::string name;
    return name;
}
std::shared_ptr<engine::Sprite>& ShownFlag() {
    static std::shared_ptr<engine::Sprite> flag;
    return flag;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) text->SetText(s);
}
void SetActive(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}
// Null when the image is missing or has no parent; SetActive accepts null, so callers need no
// check.
engine::GameObject* ParentOf(const engine::Ref<engine::UiImage>& img) {
    engine::UiImage* i = img.get();
    if (!i) return nullptr;
    engine::Transform* parent = i->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

const std::string& findMultiPlayer::OpponentName() {
    return ShownName();
}

std::shared_ptr<engine::Sprite> findMultiPlayer::OpponentFlag() {
    // Depends on the connection state that OnEnable recorded, so a flag still held from an online
    // search is not given out for an offline one.
    return internetCheck ? ShownFlag() : nullptr;
}

std::string findMultiPlayer::PlayerName(const PrefrencesManager& record) {
    return record.playerNameForMultiPlayer.empty() ? "RIDER" : record.playerNameForMultiPlayer;
}

findMultiPlayer::findMultiPlayer() : prefManager(&PrefrencesManager::Shared()) {}

bool findMultiPlayer::Online() const {
    const _ads_manager* ads = _ads_manager::Instance();
    // Without an advertising manager the player counts as offline.
    return ads && ads->isUserHaveInternet;
}

void findMultiPlayer::OnEnable() {
    findMultiPlayerInstan = this;
    betAmount = kShownStake;
    // Sampled once per opening: a connection gained or lost during the search does not change the
    // path taken.
    internetCheck = Online();
    if (internetCheck)
        resetData();
    else
        resetNoNetData();
}

namespace {
// The name lists in the atlas's country order.
using NameList = std::vector<std::string> findMultiPlayer::*;
// Pointers to members let a country index pick one of this instance's lists without a switch. The
// order must follow the country table, because UseCountryTable fills list i from RiderNames(i).
constexpr NameList kNameLists[countries::kCount] = {
    &findMultiPlayer::indiaNames, &findMultiPlayer::brazilNames,   &findMultiPlayer::indonesiaNames,
    &findMultiPlayer::egyptNames, &findMultiPlayer::pakistanNames, &findMultiPlayer::russiaNames,
    &findMultiPlayer::usaNames,   &findMultiPlayer::mexicoNames,   &findMultiPlayer::thailandNames,
    &findMultiPlayer::ukNames};
}  // namespace

const std::vector<std::string>* findMultiPlayer::NamesOf(int index) const {
    // Unlike countries::Clamp, an index outside 0 to 9 gives null here, which getName turns into
    // an empty name.
    return index >= 0 && index < countries::kCount ? &(this->*kNameLists[index]) : nullptr;
}

void findMultiPlayer::UseCountryTable() {
    // Cleared first so that a repeated call does not append a second set. Flag i has to sit at
    // position i, since the atlas is looked up by country index.
    multiplayerAtlas.clear();
    for (int i = 0; i < countries::kCount; ++i) {
        this->*kNameLists[i] = countries::RiderNames(i);
        multiplayerAtlas.push_back(countries::CountryFlag(i));
    }
}

std::string findMultiPlayer::getName(int index) {
    const std::vector<std::string>* names = NamesOf(index);
    if (!names || names->empty()) return {};
    // The upper bound is exclusive: six names give a pick from 0 to 5.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(names->size()));
    return (*names)[static_cast<std::size_t>(pick)];
}

void findMultiPlayer::ShowOpponentName(const std::string& name) {
    SetText(searchingTxt, name);
    // The searching captions pass through here too, so OpponentName returns such a caption until a
    // rival is revealed.
    ShownName() = name;
}

// The player's side of the panel: name, flag and country of the stored choice.
void findMultiPlayer::ShowPlayer() {
    if (prefManager) SetText(playerNameTxt, PlayerName(*prefManager));
    const int country = engine::Prefs::GetInt(kPlayerCountry, 0);
    const std::size_t i = static_cast<std::size_t>(countries::Clamp(country));
    // An atlas too short for the country leaves the present flag in place.
    if (i < multiplayerAtlas.size())
        if (engine::UiImage* flag = flagImgPlayer.get()) flag->sprite = multiplayerAtlas[i];
    RefreshPlayerCountry();
}

void findMultiPlayer::RefreshPlayerCountry() {
    engine::UiImage* flag = flagImgPlayer.get();
    // The caption is the sprite's own name, which CountryFlag sets to the country's name, so the
    // flag has to be assigned before this runs.
    if (flag && flag->sprite) SetText(countryNameTxtPlayer, flag->sprite->name);
}

void findMultiPlayer::resetData() {
    ShowOpponentName(kSearchingOnline);
    ShowPlayer();
    SetActive(ParentOf(flagImgOpponent), false);
    SetActive(noConnectivity.get(), false);
    const int wait = engine::Random::Shared().Range(3, 6);  // 3, 4 or 5 seconds
    Invoke(&findMultiPlayer::MultiPlayerSelected, static_cast<float>(wait));
}

void findMultiPlayer::MultiPlayerSelected() {
    if (engine::UiImage* rival = blackPlayer.get()) {
        rival->gameObject()->SetActive(true);
        // The multiplayer mode shows a random bike picture, or keeps the present one when the list
        // is empty; other modes show selectedPlayer.
        const bool multiplayerMode =
            prefManager && prefManager->lastSelectedMode == kMultiplayerMode;
        if (multiplayerMode && !multiplayerBikes.empty())
            rival->sprite = multiplayerBikes[static_cast<std::size_t>(
                engine::Random::Shared().Range(0, static_cast<int>(multiplayerBikes.size())))];
        else if (!multiplayerMode)
            rival->sprite = selectedPlayer;
    }
    // One index picks the name, the flag and the stored country, so the three belong together.
    const int index = engine::Random::Shared().Range(0, countries::kCount);
    ShowOpponentName(getName(index));
    // Cleared first, so that an index beyond the atlas leaves no flag rather than the previous
    // rival's.
    ShownFlag() = nullptr;
    if (static_cast<std::size_t>(index) < multiplayerAtlas.size()) {
        const std::shared_ptr<engine::Sprite>& flag =
            multiplayerAtlas[static_cast<std::size_t>(index)];
        if (engine::UiImage* img = flagImgOpponent.get()) img->sprite = flag;
        if (flag) SetText(countryNameTxtOpponent, flag->name);
        ShownFlag() = flag;
    }
    SetActive(ParentOf(flagImgOpponent), true);
    if (engine::UiImage* img = flagImgOpponent.get()) img->gameObject()->SetActive(true);
    RefreshPlayerCountry();
    engine::Prefs::SetInt(kAICountryIndex, index);
    engine::Prefs::SetString(kAIName, ShownName());
    Invoke(&findMultiPlayer::loadLevel, kLoadDelay);
}

void findMultiPlayer::resetNoNetData() {
    ShowOpponentName(kSearchingOffline);
    ShowPlayer();
    // The whole display, not only the flag: a rival of an earlier search must not linger
    // beside the bot.
    SetActive(ParentOf(flagImgOpponent), false);
    if (engine::UiImage* img = flagImgOpponent.get()) img->gameObject()->SetActive(false);
    SetActive(noConnectivity.get(), false);
    // Both delays count from this moment, not one after the other.
    Invoke(&findMultiPlayer::WaitForCon, kOfflineNoticeDelay);
    Invoke(&findMultiPlayer::NoNetMultiPlayerSelected, kOfflineRevealDelay);
}

void findMultiPlayer::WaitForCon() {
    SetActive(noConnectivity.get(), true);
}

void findMultiPlayer::NoNetMultiPlayerSelected() {
    ShowOpponentName(botName);
    ShownFlag() = nullptr;
    RefreshPlayerCountry();
    engine::Prefs::SetString(kAIName, ShownName());
    Invoke(&findMultiPlayer::loadLevel, kLoadDelay);
}

void findMultiPlayer::loadLevel() {
    // A level selection manager means the panel is running in the menu; otherwise the race follows
    // on from a level, and CompleteStats loads it.
    if (LevelSelectionManager* levels = LevelSelectionManager::ins.get()) {
        if (GenericButtonsManager* b = GenericButtonsManager::genericButtonManagerInstance.get())
            b->NextViewToEnablePush(levels->loadingView.get());
        Invoke(&findMultiPlayer::LoadSelectedLevel, kMenuLoadDelay);
        // The panel makes way for the loading view (its call still comes).
        gameObject()->SetActive(false);
        return;
    }
    if (GameManager::instance)
        if (CompleteStats* complete = CompleteStats::insCompleteStats.get())
            complete->CompleteNextLevelLoad();
}

void findMultiPlayer::LoadSelectedLevel() {
    engine::Log("Multiplayer race loading against " + ShownName());
    // Looked up again, because the manager that loadLevel found may be gone after the delay.
    LevelSelectionManager* levels = LevelSelectionManager::ins.get();
    if (!levels) return;
    // The level selection's own loading leaves the city to the content loader; its two levels
    // ship with the game, so a multiplayer race there loads the same way as the others.
    const int level = prefManager ? prefManager->lastSelecteLevel : -1;
    if (prefManager && prefManager->lastSelecteEnvironment == kCity) {
        // The city's scene comes three after kDesertScene. Only levels 0 and 1 load here, and the
        // city never reaches LoadLevel below.
        if (level >= 0 && level < kCityLevels)
            engine::Scenes::LoadScene(LevelSelectionManager::kDesertScene + kCity);
        return;
    }
    levels->LoadLevel();
}

}  // namespace game
