#pragma once
// The shared description of a state machine: parameters, layers of states that play clips, and
// the transitions between them. Authored in code and then handed to animators as a
// shared_ptr<const AnimatorController>; each animator keeps its own parameter values and
// playback. Building methods throw std::invalid_argument on unknown names (authoring errors).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_machine_behaviour.h"

namespace engine {

class AnimatorController;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// If / IfNot test a bool (If also a trigger); Greater / Less a float or int; Equals / NotEqual
// an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source state's normalized time reaches
    // it (below 1 on a looping state: in every loop). Without conditions, the exit time alone
    // decides; a transition with neither never fires.
    bool hasExitTime = false;
    float exitTime = 1;
    // Cross-fade length: seconds, or source-state lengths when hasFixedDuration is false.
    float duration = 0;
    bool hasFixedDuration = true;
    float offset = 0;  // normalized start time in the destination
    // Any-state transitions only: whether one may restart the state already playing. Off by
    // default so a condition that stays true does not restart the state every frame.
    bool canTransitionToSelf = false;

    // Chainable building.
    AnimatorStateTransition& When(AnimatorConditionMode mode, std::string_view parameter,
                                  float threshold = 0);
    AnimatorStateTransition& ExitTime(float normalized);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& NormalizedDuration(float sourceLengths);
    AnimatorStateTransition& Offset(float normalized);
    AnimatorStateTransition& CanTransitionToSelf(bool can);

  private:
    friend class AnimatorController;
    friend struct AnimatorState;
    AnimatorController* owner_ = nullptr;
};

struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    std::string name;
    std::shared_ptr<const AnimationClip> motion;  // may be empty: the state holds still
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying speed, or -1
    std::deque<AnimatorStateTransition> transitions;
    std::vector<BehaviourFactory> behaviours;

    int index() const { return index_; }
    int layer() const { return layer_; }

    AnimatorStateTransition& AddTransition(const AnimatorState& destination);
    AnimatorStateTransition& AddTransition(std::string_view destination);
    AnimatorState& SetSpeed(float s);
    AnimatorState& SetSpeedParameter(std::string_view floatParameter);
    AnimatorState& SetMotion(std::shared_ptr<const AnimationClip> clip);
    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        return AddBehaviourFactory([args...] { return std::make_unique<T>(args...); });
    }
    AnimatorState& AddBehaviourFactory(BehaviourFactory factory);

  private:
    friend class AnimatorController;
    AnimatorController* owner_ = nullptr;
    int index_ = -1;
    int layer_ = 0;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1;  // the base layer always weighs 1
    bool ikPass = true;       // OnAnimatorIK is called for this layer
    int defaultState = 0;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;  // tested before the state's own
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "Controller");
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    int AddParameter(AnimatorControllerParameter parameter);
    int AddFloat(std::string name, float defaultValue = 0);
    int AddInt(std::string name, int defaultValue = 0);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

    // Layer 0, "Base Layer", exists from the start.
    int AddLayer(std::string name, float defaultWeight = 1);
    int FindLayer(std::string_view name) const;
    const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
    AnimatorControllerLayer& layer(int index);

    // The first state added to a layer is its default state.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                            int layer = 0);
    AnimatorState* FindState(std::string_view name, int layer = 0);
    const AnimatorState* FindState(std::string_view name, int layer = 0) const;
    AnimatorState& State(std::string_view name, int layer = 0);  // throws when missing
    void SetDefaultState(std::string_view name, int layer = 0);
    AnimatorStateTransition& AddAnyStateTransition(std::string_view destination, int layer = 0);
    // Convenience: a transition between two named states of a layer.
    AnimatorStateTransition& AddTransition(std::string_view from, std::string_view to,
                                           int layer = 0);

    // Changes whenever states, parameters, layers, clips or state behaviours change, so
    // animators know to bind again.
    std::uint64_t revision() const { return revision_; }
    void Touch() { ++revision_; }

  private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
