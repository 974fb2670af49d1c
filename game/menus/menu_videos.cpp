/*
 * Passes each request on to the advertising manager, looked up anew every time. The hand-over goes
 * through a static method, so unlike the others it needs no instance.
 */
#include "game/menus/menu_videos.h"

#include "game/services/ads_manager.h"

namespace game::menu_videos {

void ShowRewardedVideo() {
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

void LoadAppOpenAd() {
    if (_ads_manager* ads = _ads_manager::Instance()) ads->LoadAppOpenAd();
}

void AppOpenTimesUp() {
    if (_ads_manager* ads = _ads_manager::Instance()) ads->AppOpenTimesUp = true;
}

void SetSplashHandOver(void (*handOver)()) {
    _ads_manager::SetSplashHandOver(handOver);
}

}  // namespace game::menu_videos
