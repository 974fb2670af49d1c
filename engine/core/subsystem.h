#pragma once
// A runtime service that the world drives at fixed points of the frame (physics, animation,
// rendering, input). Registered subsystems are called in registration order.
namespace engine {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Start of the frame, before any behaviour runs: input events.
    virtual void BeginFrame() {}
    // After the behaviours' FixedUpdate of one physics step: the world step and its
    // notifications.
    virtual void FixedStep(float /*dt*/) {}
    // After the frame's updates and due routines: animation, then its IK pass.
    virtual void Animate(float /*dt*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // After the end-of-frame routines and deferred destruction.
    virtual void EndFrame() {}
    // A scene has just been built (its objects awake): make ready what its frames will need,
    // so that they allocate nothing.
    virtual void SceneBuilt() {}
    // Between frames, before the behaviours hear of it: the application gained or lost the
    // focus, or was paused or resumed.
    virtual void ApplicationFocusChanged(bool /*focused*/) {}
    virtual void ApplicationPauseChanged(bool /*paused*/) {}
};

}  // namespace engine
