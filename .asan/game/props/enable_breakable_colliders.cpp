/*
 * Switches on a list of regions and a list of box colliders when a Player collider enters, then
 * hides one object.
 */
#include "game/props/enable_breakable_colliders.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/props/breakable_region.h"
#include "game/props/prop_rules.h"

namespace game {

void EnableBreakableColliders::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // The two lists are walked separately, so their lengths may differ, and unset entries are
    // skipped.
    for (const auto& region : breakableRegion)
        if (BreakableRegion* r = region.get()) r->SetEnabled(true);
    for (const auto& box : collider)
        if (engine::BoxCollider* b = box.get()) b->SetEnabled(true);
    props::SetActive(offff, false);
}

}  // namespace game
