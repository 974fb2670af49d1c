/*
 * Applies a volume's settings to the scripted rider whose front wheel enters. The wheel's parent
 * must hold the controller. Speed and the end-point stop go to that rider, while the pitch limits
 * are static and so reach all riders; a coroutine on the volume itself keeps the pitch limited
 * even after the rider is disabled.
 */
#include "game/opponents/ai_trigger.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/opponents/motorcycle_controller_ai.h"

namespace game {

void AI_Trigger::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->name() != "front wheel") return;
    engine::Transform* up = other.transform()->parent();
    // The player's bike has a front wheel of that name too; only a scripted rider steers here.
    Motorcycle_Controller_AI* rider =
        up ? up->gameObject()->GetComponent<Motorcycle_Controller_AI>() : nullptr;
    if (!rider) return;

    // From 40 a pass may draw 30, and the next pass then draws from 5 to 30.
    if (isRandomSpeed) speed = engine::Random::Shared().Range(speed - 25, speed);
    rider->speed = speed;
    Motorcycle_Controller_AI::minAngleZ = minZ;
    Motorcycle_Controller_AI::maxAngleZ = maxZ;
    Motorcycle_Controller_AI::isAngleLimit = isAngleLimit;

    if (isEndPoint) {
        // Only this rider stops: the other one rides on to its own end point.
        rider->brake = true;
        rider->stopSounds();
        rider->reachedEndPoint = true;
        std::vector<engine::Rigidbody*> bodies;
        rider->gameObject()->GetComponentsInChildren<engine::Rigidbody>(bodies, true);
        // Upright and in its lane: it may only settle vertically.
        const auto vertical = static_cast<engine::RigidbodyConstraints>(122);
        // Comparing i + 1 avoids the unsigned wrap that size() - 1 would give on an empty list;
        // the last body found keeps its constraints.
        for (std::size_t i = 0; i + 1 < bodies.size(); ++i)
            bodies[i]->SetConstraints(vertical);
        rider->SetEnabled(false);
    }

    if (isAngleLimit) {
        // A new entry replaces the running loop, so one volume never has two of them.
        if (tempAngleLimitWhenAIScriptDisable) StopCoroutine(tempAngleLimitWhenAIScriptDisable);
        tempAngleLimitWhenAIScriptDisable = StartCoroutine(AngleLimit(rider));
    }
}

engine::Routine AI_Trigger::AngleLimit(engine::Ref<Motorcycle_Controller_AI> rider) {
    while (true) {
        co_await engine::WaitForFixedUpdate{};
        // The reference is read anew after each wait, since the rider may be gone by then.
        if (Motorcycle_Controller_AI* r = rider.get())
            if (engine::Rigidbody* b = r->body.get())
                Motorcycle_Controller_AI::SetPitch(
                    *b, Motorcycle_Controller_AI::ClampAngle(Motorcycle_Controller_AI::PitchOf(*b),
                                                             minZ, maxZ));
        if (Motorcycle_Controller_AI::isControllable) {
            tempAngleLimitWhenAIScriptDisable = {};
            co_return;
        }
    }
}

}  // namespace game
