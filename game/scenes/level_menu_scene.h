#pragma once
// A plain level menu on build index 1 until the real menus exist: the desert's levels as
// buttons, the locked ones greyed by the progress record. A button selects its level, saves
// the record and opens the desert.
namespace game {

inline constexpr int kMenuScene = 1;
inline constexpr const char* kMenuSceneName = "Menu";

void BuildLevelMenuScene();

}  // namespace game
