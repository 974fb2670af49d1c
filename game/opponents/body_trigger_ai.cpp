/*
 * Links a body collider to its rider and records the finish. Start keeps the collider from hitting
 * its parent's and looks up the controller; the trigger then sets the shared finish flag and
 * stamps the rider's clock.
 */
#include "game/opponents/body_trigger_ai.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/level/new_game_play_panel.h"
#include "game/opponents/motorcycle_controller_ai.h"

namespace game {

void BodyTrigger_AI::Start() {
    finish = false;
    engine::Collider* own = gameObject()->GetComponent<engine::Collider>();
    if (engine::Transform* up = transform()->parent(); up && own)
        if (auto* theirs = up->gameObject()->GetComponent<engine::Collider>())
            engine::Physics::IgnoreCollision(own, theirs);
    motorbike_script = gameObject()->GetComponentInParent<Motorcycle_Controller_AI>();
}

void BodyTrigger_AI::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->tag() != "Finish") return;
    finish = true;
    Motorcycle_Controller_AI* m = motorbike_script.get();
    // Only the first crossing sets the clock, so a second collider or a later pass cannot
    // overwrite the time.
    if (!m || m->crossedFinish) return;
    m->crossedFinish = true;
    if (NewGamePlayPanel* hud = NewGamePlayPanel::instanceGamePlay.get())
        m->finishClock = hud->_play_time;
}

}  // namespace game
