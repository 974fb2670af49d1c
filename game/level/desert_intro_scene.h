#pragma once
// The introduction, opened instead of the menu on the very first launch: a cinematic over the
// desert (the camera glides along a path while a rider races by and flips off a kicker), with
// a skip button. Left alone it ends after 28 s; either way the loading overlay shows and the
// menu opens 1.2 s later.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
class Light;
}  // namespace engine

namespace game {

class DesertIntroScene : public engine::Behaviour {
  public:
    static constexpr float kLength = 28.0f;
    static constexpr float kLoadDelay = 1.2f;

    engine::Ref<engine::Animator> _environment_intro_time_line;  // the cinematic's director
    engine::Ref<engine::GameObject> _loading_panel;
    engine::Ref<engine::GameObject> DesertIntroEnv;  // the intro's own scenery
    // Lights the first frame only: the desert scenery, loaded on top a frame later, brings the
    // desert's sun, and two suns add up and wash the sand out to white.
    engine::Ref<engine::Light> _stand_in_sun;

    void Awake() override;
    void Update() override;

    // The skip button: ends the introduction and logs the funnel step "skipOnIntro".
    void Skip();
    // The end of the introduction (28 s in, or skipped): the loading overlay, then the menu.
    void IntroOver();
    void loadCustomLevel();

    // Builds the intro scene: scenery, the riding prop, the camera and its path, the skip
    // button and the hidden loading overlay.
    static void BuildScene();

  private:
    std::vector<engine::Light*> lights_;  // reused while looking for the scenery's sun
};

inline constexpr int kIntroScene = 2;
inline constexpr const char* kIntroSceneName = "Intro";

}  // namespace game
