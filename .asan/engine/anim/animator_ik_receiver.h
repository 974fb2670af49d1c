#pragma once
// Implemented by behaviours that steer a humanoid animator's IK: during the IK pass the
// animator calls OnAnimatorIK on every enabled behaviour on its own object that implements this,
// once per layer with its IK pass on, right before solving.
namespace engine {

class AnimatorIKReceiver {
  public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
