#pragma once
// The garage's rider tabs: the biker tab (browse the three rider characters, buy, free for a
// video, ride) and the outfit tab (the same for character 0's five outfits), wired to the
// garage's behaviour with their prices and the showroom riders' outfit materials.
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class NewBikeSelectionScript;

// `bikerTab` and `outfitTab` are the tabs' content holders; `bikes` the showroom bikes.
void BuildRiderTabs(NewBikeSelectionScript* garage, engine::GameObject* bikerTab,
                    engine::GameObject* outfitTab, const std::vector<engine::GameObject*>& bikes);

}  // namespace game
