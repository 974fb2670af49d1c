/*
 * Runs a plank group through its break: the player's entry starts sound and splinters and
 * schedules two timed steps, which both work on the planks in disbleBoxCollider and skip unset
 * entries.
 */
#include "game/bike/rigid_body_manager_tamsk.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void RigidBodyManagerTamsk::Awake() {
    rigid = GetComponent<engine::Rigidbody>();
}

void RigidBodyManagerTamsk::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (engine::AudioSource* s = soundWood.get()) s->Play();
    if (engine::GameObject* o = objecsst.get()) o->SetActive(true);
    // Both delays count from the entry, so the planks have 1.2 - 0.04 = 1.16 s to fall before they
    // are removed.
    Invoke(&RigidBodyManagerTamsk::BreakPlanks, kBreakDelay);
    Invoke(&RigidBodyManagerTamsk::RemovePlanks, kRemoveDelay);
}

void RigidBodyManagerTamsk::BreakPlanks() {
    for (const auto& ref : disbleBoxCollider) {
        engine::BoxCollider* plank = ref.get();
        if (!plank) continue;
        plank->SetIsTrigger(true);
        // A plank without a body only stops being solid and stays in place until RemovePlanks.
        if (engine::Rigidbody* body = plank->attachedRigidbody()) {
            body->SetUseGravity(true);
            body->SetMass(kBrokenMass);
        }
    }
    if (engine::GameObject* o = objecsst.get()) o->SetActive(false);
}

void RigidBodyManagerTamsk::RemovePlanks() {
    // The planks are deactivated, not destroyed, so their objects still exist afterwards.
    for (const auto& ref : disbleBoxCollider)
        if (engine::BoxCollider* plank = ref.get()) plank->gameObject()->SetActive(false);
}

}  // namespace game
