#pragma once
// The menu's and the splash's way to the advertising service: rewarded videos for unlocks go
// through the advertising manager (the unlock's branch is registered by the mode selection);
// the app-open advertisement of the first launch has no service yet, so loading it does
// nothing and the splash always waits its full time.
namespace game::menu_videos {

// After the caller has set its pending flag; without an advertising manager nothing happens.
void ShowRewardedVideo();
void LoadAppOpenAd();
// The splash's wait is over: an app-open advertisement arriving later is not shown.
void AppOpenTimesUp();

}  // namespace game::menu_videos
