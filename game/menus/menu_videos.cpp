#include "game/menus/menu_videos.h"

#include "game/services/ads_manager.h"

namespace game::menu_videos {

void ShowRewardedVideo() {
    if (_ads_manager* ads = _ads_manager::Instance()) ads->ShowRewardedVideo();
}

void LoadAppOpenAd() {}

void AppOpenTimesUp() {}

}  // namespace game::menu_videos
