#include "game/services/video_reel_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game {

namespace {
VideoReelScreen* BareReel() {
    return engine::GameObject::Create("VideoReel")->AddComponent<VideoReelScreen>();
}
VideoReelScreen::Opener g_opener = &BareReel;
}  // namespace

void VideoReelScreen::SetOpener(Opener opener) {
    g_opener = opener ? opener : &BareReel;
}

VideoReelScreen* VideoReelScreen::Open(float seconds, engine::ForcedVideoOutcome forced) {
    VideoReelScreen* reel = g_opener();
    reel->seconds = seconds;
    reel->forced = forced;
    engine::GameObject* root = reel->gameObject();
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

void VideoReelScreen::Update() {
    if (state_ != State::Playing) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (forced == engine::ForcedVideoOutcome::Close && elapsed_ >= seconds * kForcedCloseFraction) {
        state_ = State::Closed;
    } else if (elapsed_ >= seconds) {
        elapsed_ = seconds;
        state_ = State::Completed;
    }
    Animate();
}

void VideoReelScreen::Close() {
    if (state_ == State::Playing && closable()) state_ = State::Closed;
}

}  // namespace game
