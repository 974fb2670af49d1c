#pragma once
// Script attached to a state of a controller. Each animator using the controller gets its own
// instances (made from the factory given to AnimatorState::AddBehaviour), so they may keep
// per-animator state.
namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    // When a transition into the state starts (or the state is played).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                              int /*layer*/) {}
    // Every evaluation while the state plays, also while it blends in or out.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                               int /*layer*/) {}
    // When the state stops playing (the end of the transition out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/,
                             int /*layer*/) {}
};

}  // namespace engine
