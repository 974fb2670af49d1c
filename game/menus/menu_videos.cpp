#include "game/menus/menu_videos.h"

#include "game/menus/new_mode_manager.h"

namespace game::menu_videos {

void ShowRewardedVideo() {
    if (NewModeManager::isCallingForUnlockgVideo) {
        NewModeManager::isCallingForUnlockgVideo = false;
        if (NewModeManager* m = NewModeManager::ins.get())
            m->CallsOnVideoRewardForModeAndEnvUnlock();
    }
}

void LoadAppOpenAd() {}

void AppOpenTimesUp() {}

}  // namespace game::menu_videos
