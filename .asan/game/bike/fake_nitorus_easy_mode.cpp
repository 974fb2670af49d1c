#include "game/bike/fake_nitorus_easy_mode.h"

#include <cmath>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/bike/bike_controller.h"
#include "game/level/new_game_play_panel.h"

namespace game {

void FakeNitorusEasyMode::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // A pad never breaks the run: whatever goes wrong here only loses the pad's effect.
    try {
        Apply();
    } catch (const std::exception&) {
    }
}

float FakeNitorusEasyMode::BoostTo(float limit, float topSpeed) {
    return std::fmax(0.0f, limit - topSpeed);
}

void FakeNitorusEasyMode::Apply() {
    // The spawned player bike is the one published bike.
    BikeController* bike = Singleton<BikeController>::instance.get();
    if (!bike) return;
    const float tank = burnTime > 0 ? burnTime : speed;
    bike->nos_cur_amount = tank;
    bike->nos_boost = BoostTo(speed, bike->maxVelocityMagnitude);
    bike->nos_max_velocity = speed;
    bike->nos_max_amount = tank;
    NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get();
    engine::Button* n2o = hud ? hud->N2O.get() : nullptr;
    if (n2o) n2o->onClick.Invoke();  // as if the rider pressed nitro
    if (speed != 0) return;
    bike->nos_cur_amount = 0;
    bike->nos_max_amount = kResetMaxAmount;
    bike->nos_boost = BoostTo(kResetMaxVelocity, bike->maxVelocityMagnitude);
    bike->nos_max_velocity = kResetMaxVelocity;
    if (n2o && n2o->transform()->childCount() >= 2) {
        n2o->transform()->GetChild(0)->gameObject()->SetActive(true);
        n2o->transform()->GetChild(1)->gameObject()->SetActive(false);
    }
}

}  // namespace game
