#pragma once
// The contracts of the selected level as the level screens list them.
#include <array>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct PrefrencesManager;
struct Star;

// The selected level's contracts and stars; null in the bet race or for a selection the record
// does not hold.
const Star* SelectedLevelStar(const PrefrencesManager& p);

// For slot i = 0..2: the contract text, and the tick shown, the cross hidden and "COMPLETED"
// when its star is earned, else the reverse and "NOT COMPLETED". Missing widgets are skipped;
// a record with fewer than three contracts throws std::out_of_range.
void FillContractList(const Star& star, const std::array<engine::Ref<engine::Text>, 3>& texts,
                      const std::array<engine::Ref<engine::Text>, 3>& states,
                      const std::array<engine::Ref<engine::GameObject>, 3>& ticks,
                      const std::array<engine::Ref<engine::GameObject>, 3>& crosses);

}  // namespace game
