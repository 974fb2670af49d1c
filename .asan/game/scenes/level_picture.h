#pragma once
// A side view of a whole level as a picture, so a designer sees a level without riding it:
// the ground as drawn in the game, loops, and every placed object as a coloured mark (start
// green, checkpoints red, the finish chequered, collectables gold, anything else outlined).
#include <string>

namespace game {

struct LevelMap;

inline constexpr float kPicturePixelsPerMetre = 8.0f;

// Writes the PNG; false with the reason in `error`.
bool WriteLevelPicture(const LevelMap& map, const std::string& pngPath, std::string& error);

}  // namespace game
