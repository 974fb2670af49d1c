/*
 * Start can leave the animator off until a "Player" collider enters. The entry switches on the
 * forces and the animator and queues the release of the forces; the animator is left running.
 * Parts are looked up by name at each switch, and one that is absent or has no constant force is
 * skipped.
 */
#include "game/props/on_animation_with_time.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/constant_force.h"

namespace game {

namespace {
void SwitchForce(std::string_view name, bool on) {
    engine::GameObject* part = engine::GameObject::Find(name);
    if (auto* force = part ? part->GetComponent<engine::ConstantForce>() : nullptr)
        force->SetEnabled(on);
}
}  // namespace

void OnAnimationWithTime::Start() {
    if (isAnimOff)
        if (engine::Animator* a = animator.get()) a->SetEnabled(false);
}

void OnAnimationWithTime::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (std::string_view part : kPushed)
        SwitchForce(part, true);
    if (engine::Animator* a = animator.get()) a->SetEnabled(true);
    Invoke(&OnAnimationWithTime::OffForces, switchOffFore);
}

void OnAnimationWithTime::OffForces() {
    // This list also holds "body", which the entry does not switch on, so a force enabled there by
    // other means ends here too.
    for (std::string_view part : kReleased)
        SwitchForce(part, false);
}

}  // namespace game
