#pragma once
// Who the bet race's opponent is: the name and flag the opponent search showed, or, for a race
// that did not come through the search (a restart, the command line), the name and country the
// search stored for it.
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace game {

// Shown when no search named the opponent.
inline constexpr const char* kDefaultOpponentName = "RIVAL";

struct OpponentIdentity {
    std::string name;
    int countryIndex = 0;  // as stored, 0-9
};

OpponentIdentity ReadOpponentIdentity();

// The opponent's flag: the one the search showed, else the stored country's.
std::shared_ptr<engine::Sprite> OpponentFlag(const OpponentIdentity& who);

}  // namespace game
