#pragma once
// Who the bet race's opponent is: the name and country the opponent search stored for it
// before the race loaded.
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace game {

inline constexpr const char* kOpponentNameKey = "AIName";
inline constexpr const char* kOpponentCountryKey = "AICountryIndex";
// Shown when no search stored a name (a race started from the command line).
inline constexpr const char* kDefaultOpponentName = "RIVAL";

struct OpponentIdentity {
    std::string name;
    int countryIndex = 0;
};

OpponentIdentity ReadOpponentIdentity();

// The flag picture of country `countryIndex`, or null when the game has none for it.
std::shared_ptr<engine::Sprite> OpponentFlag(int countryIndex);

}  // namespace game
