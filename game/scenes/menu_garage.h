#pragma once
// The main menu's garage: the four showroom bikes on the turntable and the garage view with its
// three tabs (bike, biker, outfit), the bike tab's browsing, bars, buying and paints, and the
// not-enough-cash notice.
#include <vector>

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class NewBikeSelectionScript;
class UIViews;

// The four bikes, index = bike number, standing on `stage` as showroom models.
std::vector<engine::GameObject*> BuildShowroomBikes(engine::Transform* stage);

struct GarageView {
    NewBikeSelectionScript* script = nullptr;
    engine::Button* select = nullptr;             // rides the shown bike (named "Ride")
    engine::GameObject* bikeTab = nullptr;        // the bike tab's content
    engine::GameObject* bikerTab = nullptr;       // the rider characters' content
    engine::GameObject* outfitTab = nullptr;      // the outfit presets' content
    engine::GameObject* notEnoughCash = nullptr;  // the notice pop-up
};

// The garage's behaviour goes on `host` (inactive while the menu is wired); the notice is built
// under `popUps`, over everything.
GarageView BuildGarageView(UIViews* view, engine::GameObject* host, engine::Transform* popUps,
                           const std::vector<engine::GameObject*>& bikes,
                           engine::AudioSource* click, UIViews* modeSelectionView);

}  // namespace game
