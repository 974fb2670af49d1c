#pragma once
// Counters and timers of the game's own analytics: the launch count ("SessionCount<n>" 12 s
// after start, kept under the preference key "SessionCount"), play time ("PlayTime<s>" every
// 20 s with the network kind), rewarded videos shown, level starts and completions, and returns
// to the application ("ReOpenSwitch<n>"). The first object becomes the instance and survives
// scene changes; a later one is kept too and runs its own timers, so a scene adds one only
// when none exists.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class CustomEventsManager : public engine::Behaviour {
  public:
    static engine::Ref<CustomEventsManager> instance;
    // The instance, looked for in the loaded scenes when none is set yet (and then kept); null
    // when there is none, and callers then log nothing.
    static CustomEventsManager* Instance();

    int rewardedShownNumber = 0;
    int anyLevelStartNumber = 0;
    int anyLevelCompleteNumber = 0;
    int reOpenCounter = 0;
    int playTimeNumber = 0;
    float playTime = 20;         // seconds until the first play-time event, then its value
    int intervalEventTime = 20;  // seconds between play-time events
    int session_Count = 0;       // launches counted so far, from "SessionCount"
    // Set by a return to the application, so that the next return counts; cleared before the
    // player is sent away on purpose (a video, the store page, a link).
    bool isReOpenSwitchCounter = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void IfRewardedShown();
    void AnyLevelStartEvent();
    void AnyLevelCompleteEvent();
    void ReOpenSwitchEvent();
    // A return to the application: the first one after start only arms the counter, each one
    // after that logs "ReOpenSwitch<n>". Called by whoever hears the resume.
    void ApplicationResumed();
    // Clears isReOpenSwitchCounter on the instance, if there is one.
    static void DontCountNextReturn();

    // Invoked by name.
    void SessionCountStep();
    void PlayTimeStep();
};

}  // namespace game
