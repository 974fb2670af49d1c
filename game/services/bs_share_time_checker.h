#pragma once
// Share for cash: the share button marks the time it was pressed; when the game comes back
// after losing focus, a player who was away more than 5 s is paid 2000 cash. Losing focus
// without pressing share pays nothing, and each press pays at most once.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/platform/date_time.h"

namespace engine {
class GameObject;
}

namespace game {

struct PrefrencesManager;

class BS_ShareTimeChecker : public engine::Behaviour {
  public:
    static constexpr int kShareBonus = 2000;
    static constexpr double kSecondsAwayToPay = 5;

    BS_ShareTimeChecker();

    PrefrencesManager* prefManager;
    engine::Ref<engine::GameObject> rewardNotice;  // shown for 2 s when the bonus is paid

    engine::DateTime shareClickTime, returnTime;
    double difference = 0;  // seconds from shareClickTime to returnTime
    bool btnClicked = false;
    bool checkForTotalShareTime = false;
    bool focusBool = true;

    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;
    void Update() override;

    // The share button (its other action opens the share page: OpenSharePage).
    void OnShareForCashClick();
    // Whether a share that kept the player away `secondsAway` pays: the whole time away counts.
    static bool Pays(double secondsAway) { return secondsAway > kSecondsAwayToPay; }

    // Invoked by name.
    void HideRewardNotice();
};

// The share button's sharing: opens the share page of the service settings in the browser
// (http and https only), not counting the return as a re-open. True when it was handed over.
bool OpenSharePage();

}  // namespace game
