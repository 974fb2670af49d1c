#pragma once
// The menu's and the splash's way to the advertising service: rewarded videos for unlocks and
// the app-open advertisement of the first launch. Until the advertising manager is part of
// the game every video counts as watched at once and the reward is granted straight away (as
// the manager's reward step would: the unlock flag is cleared first, then the mode selection
// is called back); there is no app-open advertisement.
namespace game::menu_videos {

// After the caller has set its pending flag.
void ShowRewardedVideo();
void LoadAppOpenAd();
// The splash's wait is over: an app-open advertisement arriving later is not shown.
void AppOpenTimesUp();

}  // namespace game::menu_videos
