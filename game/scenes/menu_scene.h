#pragma once
// The main menu (build index 1): the showroom with the selected bike under the menu camera, and
// the interface: the top bar with back, cash and settings, and every view (home, garage, rider,
// daily reward, free cash, settings, mode, environment and level selection, opponent search,
// loading, quit) with its pop-ups. Buttons are named as a player reads them ("Play", "Easy",
// "Desert", "Level 1", ...) so scripts and tests can press them.
namespace game {

inline constexpr int kMenuScene = 1;
inline constexpr const char* kMenuName = "MainMenu";

void BuildMenuScene();

}  // namespace game
