#include "game/opponents/opponent_identity.h"

#include "engine/platform/prefs.h"

namespace game {

OpponentIdentity ReadOpponentIdentity() {
    OpponentIdentity who;
    who.name = engine::Prefs::GetString(kOpponentNameKey, "");
    if (who.name.empty()) who.name = kDefaultOpponentName;
    who.countryIndex = engine::Prefs::GetInt(kOpponentCountryKey, 0);
    return who;
}

std::shared_ptr<engine::Sprite> OpponentFlag(int /*countryIndex*/) {
    return nullptr;  // no flag pictures in the game yet: the name stands alone
}

}  // namespace game
