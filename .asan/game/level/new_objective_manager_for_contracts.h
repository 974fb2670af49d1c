#pragma once
// The contract evaluator of a gameplay scene. Whoever owns an event that can fulfil a contract
// (a flip, air time, a pick-up, a crash, the finish) calls CheckForCurrentLevelObjectives; it
// looks at the current level's three contract kinds and the run's counters, writes newly earned
// stars into the progress record at once and has the display tick them. Modes 1 to 3 only: the
// bet race has no contracts. It keeps no state of its own.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/progress/objectives.h"

namespace game {

struct PrefrencesManager;
class NewGamePlayPanel;
class GameManager;

class NewObjectiveManagerForContracts : public engine::Behaviour {
  public:
    static engine::Ref<NewObjectiveManagerForContracts> ins;

    NewObjectiveManagerForContracts();

    PrefrencesManager* prefManager;

    void Awake() override { ins = this; }
    void Start() override { CheckForCurrentLevelObjectives(); }

    void CheckForCurrentLevelObjectives();

    // Whether contract kind `kind` holds for these counters (kinds outside 0..19: never).
    static bool IsFulfilled(Objectives kind, const NewGamePlayPanel& display,
                            const GameManager& run);
};

}  // namespace game
