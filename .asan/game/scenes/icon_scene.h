#pragma once
// The game's icon as a scene: a bike on its back wheel before a desert sunset, framed square.
// The desktop icons are screenshots of it (--render-icons).
namespace game {

inline constexpr int kIconScene = 30;
inline constexpr const char* kIconSceneName = "Icon";

void BuildIconScene();

}  // namespace game
