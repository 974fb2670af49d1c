/*
 * Schedules the end of the splash at start, with a wait chosen by the stored session count. Two
 * routes lead to showLoadingHideSplash, the timed call and the hand-over registered in Awake, and
 * the first to arrive cancels the timed one.
 */
#include "game/menus/splash_manager.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "game/menus/menu_videos.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<SplashManager> SplashManager::ins;

SplashManager::SplashManager() : prefManager(&PrefrencesManager::Shared()) {}

void SplashManager::Awake() {
    ins = this;
    // The callback captures nothing and reads `ins` when it runs, so an empty reference makes the
    // hand-over do nothing.
    menu_videos::SetSplashHandOver([] {
        if (SplashManager* s = ins.get()) s->showLoadingHideSplash();
    });
}

void SplashManager::Start() {
    if (prefManager && prefManager->session_Count < 2) {
        engine::Log("Splash Start");
        // Asked for at 2.1 s, the advertisement has 6.9 s of the 9 s wait left to arrive.
        Invoke(&SplashManager::LoadAppOpenAd, kAppOpenAdDelay);
        Invoke(&SplashManager::showLoadingHideSplash, kFirstLaunchWait);
    } else {
        Invoke(&SplashManager::showLoadingHideSplash, kLaterLaunchWait);
    }
}

void SplashManager::LoadAppOpenAd() {
    try {
        menu_videos::LoadAppOpenAd();
    } catch (const std::exception& e) {
        engine::Log(std::string("App-open advertisement failed: ") + e.what());
    }
}

void SplashManager::showLoadingHideSplash() {
    // Ended early by the advertisement: the timed call must not run it a second time.
    CancelInvoke(&SplashManager::showLoadingHideSplash);
    engine::Log("Coming into ShowLoading Hide Splash");
    if (engine::GameObject* l = loading.get()) l->SetActive(true);
    if (engine::GameObject* s = splashLogo.get()) s->SetActive(false);
    menu_videos::AppOpenTimesUp();
}

}  // namespace game
