#pragma once
// The splash (build index 0): the game's logo and the loading element that opens the
// introduction on the first launch and the main menu afterwards. The memory check starts with
// the first scene of a run, as the progress store does.
namespace game {

inline constexpr int kSplashScene = 0;
inline constexpr const char* kSplashName = "Splash";

void BuildSplashScene();

}  // namespace game
