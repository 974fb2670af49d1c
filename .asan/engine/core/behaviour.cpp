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

#if defined(__GNUC__) && !defined(__clang__)
// GCC can name the function a virtual call would reach for a given object; comparing it with
// the base's empty default tells whether the class overrides the callback.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
std::uint8_t Behaviour::OverriddenFrameCallbacks() {
    using Fn = void (*)(Behaviour*);
    std::uint8_t mask = 0;
    if ((Fn)(this->*(&Behaviour::FixedUpdate)) != (Fn)(&Behaviour::FixedUpdate))
        mask |= kFixedUpdate;
    if ((Fn)(this->*(&Behaviour::Update)) != (Fn)(&Behaviour::Update)) mask |= kUpdate;
    if ((Fn)(this->*(&Behaviour::LateUpdate)) != (Fn)(&Behaviour::LateUpdate)) mask |= kLateUpdate;
    return mask;
}
#pragma GCC diagnostic pop
#else
// Without a way to tell, every behaviour is called for every callback.
std::uint8_t Behaviour::OverriddenFrameCallbacks() {
    return kFixedUpdate | kUpdate | kLateUpdate;
}
#endif

void Behaviour::QueueCall(DelayedCall call, float delay) {
    gameObject()->world().QueueCall(call, delay);
}

void Behaviour::CancelCalls(const MethodKey& key, bool matchKey) {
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
