#pragma once
// The introduction, opened instead of the menu on the very first launch: a cinematic over the
// desert (the camera glides along a path while a rider races by and flips off a kicker), with
// a skip button. Left alone it ends after 28 s; either way the loading overlay shows and the
// menu opens 1.2 s later.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class DesertIntroScene : public engine::Behaviour {
  public:
    static constexpr float kLength = 28.0f;
    static constexpr float kLoadDelay = 1.2f;

    engine::Ref<engine::Animator> _environment_intro_time_line;  // the cinematic's director
    engine::Ref<engine::GameObject> _loading_panel;
    engine::Ref<engine::GameObject> DesertIntroEnv;  // the intro's own scenery

    void Awake() override;

    // The skip button: ends the introduction and logs the funnel step "skipOnIntro".
    void Skip();
    // The end of the introduction (28 s in, or skipped): the loading overlay, then the menu.
    void IntroOver();
    void loadCustomLevel();

    // Builds the intro scene: scenery, the riding prop, the camera and its path, the skip
    // button and the hidden loading overlay.
    static void BuildScene();
};

inline constexpr int kIntroScene = 2;
inline constexpr const char* kIntroSceneName = "Intro";

}  // namespace game
