/*
 * Runs a reel as a timer that moves once from Playing to Completed or Closed and then stays there.
 * Open gets a reel from the installed opener, sets its length and forced outcome, and keeps its
 * whole tree across scene loads; Update then advances it until the caller dismisses it.
 */
#include "game/services/video_reel_screen.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/window/input.h"

namespace game {

namespace {
VideoReelScreen* BareReel() {
    return engine::GameObject::Create("VideoReel")->AddComponent<VideoReelScreen>();
}
VideoReelScreen::Opener g_opener = &BareReel;
// Reused by AnyPlaying, which the back key and the pause ask every frame.
std::vector<VideoReelScreen*> g_found;
}  // namespace

// A null opener brings back the bare reel, so Open has a function to call.
void VideoReelScreen::SetOpener(Opener opener) {
    g_opener = opener ? opener : &BareReel;
}

VideoReelScreen* VideoReelScreen::Open(float seconds, engine::ForcedVideoOutcome forced) {
    VideoReelScreen* reel = g_opener();
    reel->seconds = seconds;
    reel->forced = forced;
    engine::GameObject* root = reel->gameObject();
    // The opener may return a reel deep inside a tree, so the topmost object is the one to keep.
    while (root->transform()->parent())
        root = root->transform()->parent()->gameObject();
    engine::DontDestroyOnLoad(root);
    return reel;
}

void VideoReelScreen::Dismiss(const engine::Ref<VideoReelScreen>& reel) {
    VideoReelScreen* r = reel.get();
    if (!r) return;
    engine::GameObject* root = r->gameObject();
    while (root->transform()->parent())
        root = root->transform()->parent()->gameObject();
    root->SetActive(false);
    engine::Destroy(root);
}

bool VideoReelScreen::AnyPlaying() {
    std::vector<VideoReelScreen*>& reels = g_found;
    reels.clear();
    engine::World::Current().FindObjectsOfType(reels);
    for (VideoReelScreen* r : reels)
        if (r->state_ == State::Playing) return true;
    return false;
}

void VideoReelScreen::Update() {
    if (state_ != State::Playing) return;
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::Escape) ||
        Input::GetButtonDown(engine::GamepadButton::B) ||
        Input::GetButtonDown(engine::GamepadButton::Back))
        Close();
    // Close may just have ended the reel; its elapsed time then stays where it was.
    if (state_ != State::Playing) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // Tested before completion: a forced close of a 5 second reel comes at 1.5 seconds.
    if (forced == engine::ForcedVideoOutcome::Close && elapsed_ >= seconds * kForcedCloseFraction) {
        state_ = State::Closed;
    } else if (elapsed_ >= seconds) {
        // Clamped so that a long last frame does not push progress above 1.
        elapsed_ = seconds;
        state_ = State::Completed;
    }
    Animate();
}

void VideoReelScreen::Close() {
    if (state_ == State::Playing && closable()) state_ = State::Closed;
}

}  // namespace game
