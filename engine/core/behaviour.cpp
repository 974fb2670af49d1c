/*
 * Passes a behaviour's enabling, delayed calls and coroutines on to the world of its game object,
 * so these methods need a game object that is in place. Cancelling and querying calls, and
 * stopping all routines, go by this behaviour's id.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled)
        gameObject()->world().EnableBehaviour(this);
    else
        gameObject()->world().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabledCalled_;
}

void Behaviour::QueueCall(DelayedCall call, float delay) {
    gameObject()->world().QueueCall(call, delay);
}

void Behaviour::CancelCalls(const MethodKey& key, bool matchKey) {
    // A null key means that no particular method is singled out, so key is ignored when matchKey
    // is false.
    gameObject()->world().CancelCalls(id(), matchKey ? &key : nullptr);
}

bool Behaviour::HasCalls(const MethodKey& key, bool matchKey) const {
    return gameObject()->world().HasCalls(id(), matchKey ? &key : nullptr);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The engine refuses routines on inactive objects; so do we, quietly dropping it.
    if (!gameObject()->activeInHierarchy() || isBeingDestroyed()) return {};
    return gameObject()->world().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    gameObject()->world().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    gameObject()->world().routines().StopAll(id());
}

}  // namespace engine
