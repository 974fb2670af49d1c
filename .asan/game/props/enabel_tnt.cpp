/*
 * Swaps a charge for its explosion when a Player collider enters, and hides a second object on a
 * short timer.
 */
#include "game/props/enabel_tnt.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/props/prop_rules.h"

namespace game {

void EnabelTNT::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Scheduled before the charge is looked up, so the second object disappears even when no
    // charge is set.
    Invoke(&EnabelTNT::HideFuntion, 0.05f);
    engine::GameObject* charge = tnt.get();
    if (!charge) return;
    props::Spawn(explosion, charge->transform()->position(), charge->transform()->rotation());
    charge->SetActive(false);
}

void EnabelTNT::HideFuntion() {
    props::SetActive(objectToDes, false);
}

}  // namespace game
