#pragma once
// A component with an enabled flag and the engine's callbacks. Subclasses override only the
// callbacks they use. Order for one behaviour: Awake (when its object is first active) ->
// OnEnable -> one OnApplicationPause(false) -> Start (before its first frame update) ->
// FixedUpdate / Update / LateUpdate ... -> OnDisable -> OnDestroy.
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/delayed_call.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isBehaviour() const final { return true; }

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Physics notifications (delivered by the physics world after each step).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Delayed calls of a method of this behaviour, in scaled seconds. They keep running while
    // the behaviour is disabled and end with it.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        Schedule(method, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        Schedule(method, delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelCalls(MethodKey::Of(method), true);
    }
    void CancelInvoke() { CancelCalls({}, false); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return HasCalls(MethodKey::Of(method), true);
    }
    bool IsInvoking() const { return HasCalls({}, false); }

    // Routines run until they finish, are stopped, or their behaviour is destroyed or its
    // object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

  protected:
    Behaviour() = default;

  private:
    friend class World;
    friend class GameObject;

    template <class T>
    void Schedule(void (T::*method)(), float delay, float repeat) {
        static_assert(std::is_base_of_v<Behaviour, T>, "delayed calls target behaviour methods");
        if (!dynamic_cast<T*>(this))
            throw std::invalid_argument("Invoke: the method does not belong to this behaviour");
        DelayedCall call;
        call.owner = id();
        call.method = MethodKey::Of(method);
        call.thunk = [](Behaviour* b, const MethodKey& key) {
            void (T::*m)();
            std::memcpy(&m, key.bytes, sizeof(m));
            (static_cast<T*>(b)->*m)();
        };
        call.repeat = repeat;
        QueueCall(call, delay);
    }
    // Which of FixedUpdate / Update / LateUpdate this object's class overrides (kFixedUpdate...
    // bits), so the world's frame loops visit only the behaviours that have work there.
    enum : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    std::uint8_t OverriddenFrameCallbacks();

    void QueueCall(DelayedCall call, float delay);
    void CancelCalls(const MethodKey& key, bool matchKey);
    bool HasCalls(const MethodKey& key, bool matchKey) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool resumed_ = false;        // the creation-time OnApplicationPause(false) was delivered
    bool started_ = false;
    bool startQueued_ = false;
    std::uint8_t frameCallbacks_ = 0;  // OverriddenFrameCallbacks(), taken when added
};

}  // namespace engine
