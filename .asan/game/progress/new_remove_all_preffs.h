#pragma once
// The reset of all progress. Runs when its object first becomes active; the reset record
// reaches "prefsData" at the next save by anyone.
#include "engine/core/behaviour.h"

namespace game {

struct PrefrencesManager;

class NewRemoveAllPreffs : public engine::Behaviour {
  public:
    NewRemoveAllPreffs();
    PrefrencesManager* preffManager;

    void Start() override { RemoveAllPrefferncesData(); }
    void RemoveAllPrefferncesData();
};

}  // namespace game
