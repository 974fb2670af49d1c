/*
 * Overwrites the nitro gauge's value when the player enters, without writing the bike's own nitro
 * amount.
 */
#include "game/bike/fake_nos_adjust_able.h"

#include "engine/ui/button.h"
#include "game/bike/bike_controller.h"
#include "game/bike/circular_slider.h"
#include "game/level/new_game_play_panel.h"

namespace game {

// Prefers the gauge under the HUD's nitro button, then the slider the bike holds; null when
// neither is found.
_circular_slider* FakeNosAdjustAble::Gauge() {
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
        if (engine::Button* n2o = hud->N2O.get())
            if (auto* g = n2o->GetComponentInChildren<_circular_slider>(true)) return g;
    BikeController* bike = Singleton<BikeController>::instance.get();
    return bike ? bike->slider.get() : nullptr;
}

void FakeNosAdjustAble::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (_circular_slider* g = Gauge()) g->_value = nosvalue;
}

}  // namespace game
