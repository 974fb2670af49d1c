/*
 * Settles whom the player races by trying sources in order: what the opponent search holds, then
 * the values stored in the prefs, then a fixed fallback.
 */
#include "game/opponents/opponent_identity.h"

#include "engine/platform/prefs.h"
#include "engine/ui/sprite.h"
#include "game/multiplayer/countries.h"
#include "game/multiplayer/find_multi_player.h"

namespace game {

OpponentIdentity ReadOpponentIdentity() {
    OpponentIdentity who;
    who.name = findMultiPlayer::OpponentName();
    if (who.name.empty()) who.name = engine::Prefs::GetString(findMultiPlayer::kAIName, "");
    if (who.name.empty()) who.name = kDefaultOpponentName;
    // A stored index outside the country list is clamped before the flag lookup uses it.
    who.countryIndex = countries::Clamp(engine::Prefs::GetInt(findMultiPlayer::kAICountryIndex, 0));
    return who;
}

std::shared_ptr<engine::Sprite> OpponentFlag(const OpponentIdentity& who) {
    if (std::shared_ptr<engine::Sprite> shown = findMultiPlayer::OpponentFlag()) return shown;
    return countries::CountryFlag(who.countryIndex);
}

}  // namespace game
