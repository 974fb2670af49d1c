#pragma once
// The full-screen video of the local video services: it plays for a few seconds of real time
// (so a frozen or paused game does not hold it up), shows its progress and offers a close
// button; closing early forfeits the reward. It runs the same without a window, where nothing
// is drawn, so scripted runs see the same outcome every time.
//
// The service opens a reel with Open and reads state() every frame; when the reel has ended it
// removes it with Dismiss. A reel that disappears some other way (the world ends) has ended
// without being watched.
//
// This class keeps the time; what is drawn comes from the opener the scenes install (the
// game's scenery and bikes), and without one a reel is an invisible timer.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/platform/ad_services.h"

namespace game {

class VideoReelScreen : public engine::Behaviour {
  public:
    enum class State { Playing, Completed, Closed };

    // How long the video plays; when a forced close ends it (a fraction of the length).
    float seconds = 5;
    static constexpr float kForcedCloseFraction = 0.3f;
    engine::ForcedVideoOutcome forced = engine::ForcedVideoOutcome::Viewer;

    State state() const { return state_; }
    float elapsed() const { return elapsed_; }
    float progress() const { return seconds > 0 ? elapsed_ / seconds : 1; }
    // The viewer may close it (not when every video is forced to play to its end).
    bool closable() const { return forced != engine::ForcedVideoOutcome::Complete; }
    // Whether a video is on screen: the back key and the pause are the video's meanwhile.
    static bool AnyPlaying();

    // Escape, or the pad's B or Back, close it as its close button does.
    void Update() override;
    // The close button: ends the video unwatched.
    void Close();

    // Builds a reel in the current world (it survives scene loads) and starts it.
    using Opener = VideoReelScreen* (*)();
    static void SetOpener(Opener opener);
    static VideoReelScreen* Open(float seconds, engine::ForcedVideoOutcome forced);
    // Removes an ended reel (and its tree).
    static void Dismiss(const engine::Ref<VideoReelScreen>& reel);

  protected:
    // Called every frame while playing, after the time moved on.
    virtual void Animate() {}

  private:
    State state_ = State::Playing;
    float elapsed_ = 0;
};

}  // namespace game
