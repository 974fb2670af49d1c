/*
 * Finds the star record of the level the player selected and shows it in the three contract rows
 * of a level screen. SelectedLevelStar may return null, while FillContractList takes a reference,
 * so the caller has to test the pointer in between.
 */
#include "game/level/contract_list.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/prefrences_manager.h"

namespace game {

const Star* SelectedLevelStar(const PrefrencesManager& p) {
    // Modes count from 1, environments and levels from 0: lastSelectedMode 1 reads mode[0], and 0
    // becomes −1 and gives null.
    const int m = p.lastSelectedMode - 1;
    if (m < 0 || m >= static_cast<int>(p.mode.size())) return nullptr;
    const auto& envs = p.mode[static_cast<std::size_t>(m)].enviroment;
    if (p.lastSelecteEnvironment < 0 || p.lastSelecteEnvironment >= static_cast<int>(envs.size()))
        return nullptr;
    const auto& levels = envs[static_cast<std::size_t>(p.lastSelecteEnvironment)].levels;
    if (p.lastSelecteLevel < 0 || p.lastSelecteLevel >= static_cast<int>(levels.size()))
        return nullptr;
    return &levels[static_cast<std::size_t>(p.lastSelecteLevel)].totalStar;
}

void FillContractList(const Star& star, const std::array<engine::Ref<engine::Text>, 3>& texts,
                      const std::array<engine::Ref<engine::Text>, 3>& states,
                      const std::array<engine::Ref<engine::GameObject>, 3>& ticks,
                      const std::array<engine::Ref<engine::GameObject>, 3>& crosses) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (engine::Text* t = texts[i].get()) t->SetText(star.contractText.at(i));
        // Just the value 1 counts as earned.
        const bool earned = star.star.at(i) == 1;
        if (engine::GameObject* o = ticks[i].get()) o->SetActive(earned);
        if (engine::GameObject* o = crosses[i].get()) o->SetActive(!earned);
        if (engine::Text* t = states[i].get()) t->SetText(earned ? "COMPLETED" : "NOT COMPLETED");
    }
}

}  // namespace game
