#pragma once
// The menu's and the splash's way to the advertising manager: rewarded videos for unlocks (the
// unlock's branch is registered by the mode selection) and the first launch's app-open
// advertisement, which ends the splash's wait when it shows.
namespace game::menu_videos {

// After the caller has set its pending flag; without an advertising manager nothing happens.
void ShowRewardedVideo();
// Loads the app-open advertisement; it shows as soon as it has loaded, unless the splash has
// moved on by then.
void LoadAppOpenAd();
// The splash's wait is over: an app-open advertisement arriving later is kept, not shown.
void AppOpenTimesUp();
// What the advertisement calls to end the splash's wait (showLoadingHideSplash).
void SetSplashHandOver(void (*handOver)());

}  // namespace game::menu_videos
