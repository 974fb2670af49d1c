#include "game/services/new_rate_us_manager.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/custom_events_manager.h"
#include "game/services/service_settings.h"

namespace game {

NewRateUsManager::NewRateUsManager()
    : prefmanager(&PrefrencesManager::Shared()),
      linkForRateUs(ServiceSettings::Current().linkForRateUs) {}

void NewRateUsManager::Continue() {
    engine::Time::SetTimeScale(1);
    if (!continueToNextLevel) return;
    try {
        continueToNextLevel();
    } catch (const std::exception& e) {
        // The panel still answers (and goes) when the next level cannot be worked out.
        engine::Log(std::string("Rate us: cannot go on to the next level: ") + e.what());
    }
}

void NewRateUsManager::RateUs() {
    // Marked before going on, so the save on the way to the next level already keeps it.
    if (prefmanager) prefmanager->isRateUsClicked = 1;
    Continue();
    // Coming back from the store page is not a return to count.
    CustomEventsManager::DontCountNextReturn();
    engine::Application::OpenURL(linkForRateUs);
    engine::Destroy(gameObject());
}

void NewRateUsManager::closeRateUsPanel() {
    Continue();
    engine::Destroy(gameObject());
}

}  // namespace game
