// The rate-us panel the complete screen opens: five gold stars, a line asking for a rating, a
// wide RATE button and a close cross. Both go on to the next level through the complete screen.
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/level/complete_stats.h"
#include "game/level/level_screens.h"
#include "game/level/screen_look.h"
#include "game/services/new_rate_us_manager.h"

namespace game {

engine::GameObject* BuildRateUsPanel() {
    namespace uf = engine::ui_factory;
    using engine::Color;
    using engine::UiIcon;
    // Above the complete screen and the loading overlay that its next step has already put up.
    engine::Canvas* canvas = uf::CreateCanvas("RateUsPanel", 110);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);  // wired first, then woken
    // Dark enough that the loading screen behind does not show through the panel.
    look::Veil(root->transform(), Color(0, 0, 0, 0.85f));
    engine::GameObject* panel =
        look::Panel(root->transform(), "Panel", "RATE US", {700, 460}, look::kGold);
    look::PopInOnOpen(panel);
    auto* rate = root->AddComponent<NewRateUsManager>();
    rate->continueToNextLevel = [] {
        if (CompleteStats* s = CompleteStats::insCompleteStats.get())
            s->LoadNextLevelCheckMultiplayer();
    };
    engine::Ref<NewRateUsManager> self(rate);
    auto bind = [&](engine::Button* b, void (NewRateUsManager::*action)()) {
        b->onClick.AddListener([self, action] {
            if (NewRateUsManager* r = self.get()) (r->*action)();
        });
    };

    engine::Transform* p = panel->transform();
    for (int i = 0; i < 5; ++i) {
        const float size = i == 2 ? 96.0f : 78.0f;
        engine::UiImage* star =
            look::Icon(p, "Star" + std::to_string(i + 1), UiIcon::Star, look::kGold, size);
        uf::RectOf(star->gameObject())
            ->Place({0.5f, 1},
                    {-200.0f + 100.0f * static_cast<float>(i), i == 2 ? -140.0f : -150.0f},
                    {size, size});
    }
    engine::Text* ask = look::Label(p, "Ask", "ENJOYING THE RIDE?", 38);
    uf::RectOf(ask->gameObject())->Place({0.5f, 1}, {0, -235}, {640, 50});
    engine::Text* more =
        look::Label(p, "AskMore", "TELL OTHER RIDERS WITH A RATING", 26, Color(1, 1, 1, 0.8f));
    uf::RectOf(more->gameObject())->Place({0.5f, 1}, {0, -280}, {640, 40});

    engine::Button* rateButton =
        look::WideButton(p, "Rate", "RATE NOW", look::kGreen, {300, 96}, 38);
    uf::RectOf(rateButton->gameObject())->Place({0.5f, 0}, {0, 34}, {300, 96});
    bind(rateButton, &NewRateUsManager::RateUs);
    engine::Button* close = look::IconButton(p, "Close", UiIcon::Cross, look::kRed, 76);
    uf::RectOf(close->gameObject())->Place({1, 1}, {-14, -14}, {76, 76});
    bind(close, &NewRateUsManager::closeRateUsPanel);
    root->SetActive(true);
    return root;
}

}  // namespace game
