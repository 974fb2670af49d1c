#pragma once
// Steps every enabled Animation and Animator once per frame, after the frame's updates and due
// routines and before LateUpdate: first all clips and state machines, then the IK pass of every
// humanoid animator. Components register themselves while enabled; create the system before
// or after them, it adopts those already enabled.
#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {

class Animation;
class Animator;
class World;

class AnimationSystem final : public Subsystem {
  public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Animate(float dt) override;
    // Binds every animator of the world, active or not, and makes room for them all in the
    // lists of this system: one enabled mid-ride allocates nothing.
    void SceneBuilt() override;

    void Register(Animator* a);
    void Unregister(Animator* a);
    void Register(Animation* a);
    void Unregister(Animation* a);
    std::size_t animatorCount() const;
    std::size_t animationCount() const;

  private:
    float DeltaFor(bool unscaled, float scaledDt) const;
    void Compact();

    World& world_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    bool iterating_ = false;
    bool dirty_ = false;  // entries were cleared while iterating
};

}  // namespace engine
