#pragma once
// Pictures the menus draw in code: the backdrops of the four environments, the row of empty
// star slots under a level's stars, the game's logo mark and the coin of the cash display.
#include <memory>

#include "engine/ui/sprite.h"

namespace game::menu_art {

// 0 desert, 1 lava, 2 snow, 3 city: a sky, a far and a near skyline.
std::shared_ptr<engine::Sprite> EnvironmentBackdrop(int environment);
// Three star outlines side by side (drawn under the earned stars).
std::shared_ptr<engine::Sprite> StarSlots();
// A side view of a trial bike, white on clear (tint it).
std::shared_ptr<engine::Sprite> BikeMark();
std::shared_ptr<engine::Sprite> Coin();
// A rider's helmet seen from the side, white on clear.
std::shared_ptr<engine::Sprite> Helmet();

}  // namespace game::menu_art
