/*
 * Fills the details panel from what is stored and writes it back when the player continues.
 * OnEnable loads the saved name and country without notifying listeners; continueBtn trims the
 * name, stores both values, then opens the search panel. The name goes to the progress record, the
 * country index to the preferences.
 */
#include "game/multiplayer/get_player_info.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "game/menus/level_selection_manager.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace game {

namespace {
// Spaces around a name are dropped: a name of spaces alone shows nothing to the rival.
std::string Trimmed(const std::string& s) {
    // Only the ends are cut, inner spaces stay: for "  Max Lee " first is 2 and the last kept
    // index is 8, so 7 characters remain.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

getPlayerInfo::getPlayerInfo() : prefManager(&PrefrencesManager::Shared()) {}

void getPlayerInfo::OnEnable() {
    if (engine::InputField* field = name.get()) {
        field->characterLimit = kNameLimit;
        if (prefManager) field->SetTextWithoutNotify(prefManager->playerNameForMultiPlayer);
    }
    if (engine::Dropdown* list = country.get()) {
        // The stored index passes through Clamp before it selects a row; with nothing stored it
        // starts from 0.
        list->SetValueWithoutNotify(
            countries::Clamp(engine::Prefs::GetInt(findMultiPlayer::kPlayerCountry, 0)));
        list->RefreshShownValue();
    }
    if (engine::GameObject* alert = nameErrorAlert.get()) alert->SetActive(false);
}

void getPlayerInfo::continueBtn() {
    engine::InputField* field = name.get();
    const std::string text = field ? Trimmed(field->text()) : std::string();
    // A missing field counts as an empty name: nothing is stored and the search stays closed.
    if (text.empty()) {
        if (engine::GameObject* alert = nameErrorAlert.get()) alert->SetActive(true);
        return;
    }
    if (engine::GameObject* alert = nameErrorAlert.get()) alert->SetActive(false);
    // Name and country are stored before the search panel opens, since that panel shows them.
    if (prefManager) {
        prefManager->playerNameForMultiPlayer = text;
        SaveProgress(*prefManager);
    }
    if (engine::Dropdown* list = country.get())
        engine::Prefs::SetInt(findMultiPlayer::kPlayerCountry, list->value());
    if (LevelSelectionManager* levels = LevelSelectionManager::ins.get())
        levels->EnableSearcingPanel();
}

}  // namespace game
