#include "game/level/level_screens.h"

#include "game/level/complete_stats.h"
#include "game/level/game_manager.h"
#include "game/level/loading_panel.h"
#include "game/level/new_fail_panel.h"
#include "game/level/revive_v_ideo_panel.h"

namespace game {

void SetLevelScreens(GameManager& run) {
    run.completePanel = [] { return CompleteStats::Build(); };
    run.rateUsPanel = [] { return BuildRateUsPanel(); };
    run.failPanel = [] { return NewFailPanel::Build(); };
    run.reviveVideoPanel = [] { return ReviveVIdeoPanel::Build(); };
    run.loadingPanel = [] { return LoadingPanel::Build(); };
}

}  // namespace game
