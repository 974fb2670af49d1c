/*
 * Turns the live counters of a run into contract stars for the selected level.
 * CheckForCurrentLevelObjectives finds the level's entry through the mode, environment and level
 * indices in the preferences, then asks IsFulfilled about each of the three slots that has no star
 * yet. IsFulfilled only reads the panel's counters and the run's flags, so the one lasting effect
 * is a star set to 1 in the shared record. Nothing here clears a star, which lets the check run
 * after every event without announcing a contract twice.
 */
#include "game/level/new_objective_manager_for_contracts.h"

#include <exception>

#include "game/level/game_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<NewObjectiveManagerForContracts> NewObjectiveManagerForContracts::ins;

NewObjectiveManagerForContracts::NewObjectiveManagerForContracts()
    : prefManager(&PrefrencesManager::Shared()) {}

// Kinds that test only a counter hold as soon as it reaches the threshold, even in mid-run; those
// that also test isWin wait for the finish. With one front and two back flips, flips is 3, so
// flips_3 and backFlip_2 hold while flips_4 and frontFlip_2 do not.
bool NewObjectiveManagerForContracts::IsFulfilled(Objectives kind, const NewGamePlayPanel& d,
                                                  const GameManager& run) {
    const int front = d._front_flip, back = d._back_flips, flips = front + back;
    switch (kind) {
        case Objectives::finnishLine:
            return run.isWin;
        case Objectives::frontFlip:
            return front >= 1;
        case Objectives::frontFlip_2:
            return front >= 2;
        case Objectives::frontFlip_3:
            return front >= 3;
        case Objectives::frontFlip_4:
            return front >= 4;
        case Objectives::backFlip:
            return back >= 1;
        case Objectives::backFlip_2:
            return back >= 2;
        case Objectives::backFlip_3:
            return back >= 3;
        case Objectives::backFlip_4:
            return back >= 4;
        case Objectives::flips_2:
            return flips >= 2;
        case Objectives::flips_3:
            return flips >= 3;
        case Objectives::flips_4:
            return flips >= 4;
        case Objectives::flips_5:
            return flips >= 5;
        case Objectives::noMoreThan2Crashes:
            return run.isWin && run.tutorialCount <= 2;
        case Objectives::beatAI:
            return run.isWin && !GameManager::isBeatenByAI;
        case Objectives::isCollectEasyStar:
            return d._collectables_index >= 1;
        case Objectives::isCollectHardStar:
        case Objectives::totalStars:
            return d._collectables_index >= 2;
        case Objectives::airTime:
            return d.totalAirTime >= 10;
        case Objectives::CompleteTime:
            return run.isWin && d._play_time <= 60;
    }
    return false;
}

void NewObjectiveManagerForContracts::CheckForCurrentLevelObjectives() {
    PrefrencesManager* p = prefManager;
    // Modes count from 1 but the list starts at 0, hence the range test here and the minus one
    // below.
    if (!p || p->lastSelectedMode < 1 || p->lastSelectedMode > 3) return;
    NewGamePlayPanel* display = NewGamePlayPanel::instanceGamePlay.get();
    GameManager* run = GameManager::instance.get();
    if (!display || !run) return;
    try {
        // The reference reaches into the record itself, so setting a star below changes the stored
        // entry. An index past the end makes at() throw, and the handler below then leaves the
        // remaining slots untouched.
        Star& stars = p->mode.at(static_cast<std::size_t>(p->lastSelectedMode - 1))
                          .enviroment.at(static_cast<std::size_t>(p->lastSelecteEnvironment))
                          .levels.at(static_cast<std::size_t>(p->lastSelecteLevel))
                          .totalStar;
        for (std::size_t s = 0; s < 3; ++s) {
            int& star = stars.star.at(s);
            // An earlier run's star stays; it is not announced again.
            if (star == 1) continue;
            if (!IsFulfilled(stars.levelsObjective.at(s).contractLevelObjective, *display, *run))
                continue;
            // Set before the display is told, so the record already shows the star during that
            // call.
            star = 1;
            display->CheckWhichContractsCompleted(static_cast<int>(s));
        }
    } catch (const std::exception&) {
        // A level entry shorter than three slots keeps the slots evaluated so far.
    }
}

}  // namespace game
