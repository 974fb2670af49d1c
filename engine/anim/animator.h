#pragma once
// The animation state machine component. It plays the states of a shared controller on the
// transforms below its object, keeps its own parameter values, calls event handlers and state
// behaviours, and for a humanoid avatar runs an IK pass after the pose is written. The
// AnimationSystem steps every enabled animator once per frame, after the frame's updates.
//
// Parameters set by name are looked up by a short linear scan (controllers have a handful);
// nothing is allocated per frame once the animator has bound its controller.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_channels.h"
#include "engine/anim/animation_event_handlers.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_state_info.h"
#include "engine/anim/human_bones.h"
#include "engine/anim/humanoid_ik.h"
#include "engine/core/behaviour.h"

namespace engine {
class AnimatorIKReceiver;

class Animator : public Behaviour {
  public:
    enum class UpdateMode { Normal, UnscaledTime };
    // Play's default: keep the state's time when it already plays, else start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // ---- setup ----
    // Parameters take the controller's defaults at once; clips bind to the transforms below
    // this object at the next evaluation (so the hierarchy may be built after this call).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // A humanoid avatar enables the IK pass; call it while the rig stands in its rest pose.
    void SetAvatar(const HumanAvatar& avatar);
    bool isHuman() const { return ik_.valid(); }
    Transform* GetBoneTransform(HumanBodyBones bone) const { return ik_.avatar().bone(bone); }
    // Binds again: after the hierarchy under the animator changed. Parameter values are kept.
    void Rebind();
    // Binds now what the first evaluation would otherwise bind (nothing when already bound):
    // the animation system does it for every animator of a scene just built, so one enabled
    // mid-ride allocates nothing.
    void Prepare();

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = std::isfinite(s) ? s : 0.0f; }
    UpdateMode updateMode = UpdateMode::Normal;
    // Off: enabling the animator again (or its object) restarts every layer at its default
    // state; parameter values are kept either way.
    bool keepAnimatorStateOnDisable = false;

    // ---- parameters (unknown names and wrong types are logged once per name) ----
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads a trigger
    bool HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }
    int parameterCount() const { return static_cast<int>(params_.size()); }

    // ---- states ----
    // layer -1: the first layer with such a state. Takes effect at the next evaluation.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // Blends into the state over `normalizedDuration` lengths of the state playing now.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;  // invalid unless blending
    bool IsInTransition(int layer = 0) const;
    bool HasState(int layer, std::string_view state) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- events ----
    template <class... Args>
    void AddEventHandler(std::string functionName, Args&&... handler) {
        events_.Add(std::move(functionName), std::forward<Args>(handler)...);
    }
    void RemoveEventHandler(std::string_view functionName) { events_.Remove(functionName); }
    AnimationEventHandlers& eventHandlers() { return events_; }

    // The first state behaviour of type T made for this animator (they are made when the
    // animator binds: when its scene is built, or at its first evaluation).
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : bound_)
            for (const auto& s : layer)
                for (const auto& b : s.behaviours)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // ---- IK (humanoid avatars; values last one IK pass) ----
    void SetIKPosition(AvatarIKGoal goal, Vector3 worldPosition) {
        ik_.SetGoalPosition(goal, worldPosition);
    }
    void SetIKRotation(AvatarIKGoal goal, Quaternion worldRotation) {
        ik_.SetGoalRotation(goal, worldRotation);
    }
    void SetIKPositionWeight(AvatarIKGoal goal, float w) { ik_.SetGoalPositionWeight(goal, w); }
    void SetIKRotationWeight(AvatarIKGoal goal, float w) { ik_.SetGoalRotationWeight(goal, w); }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_.GoalPosition(goal); }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_.GoalRotation(goal); }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_.GoalPositionWeight(goal); }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_.GoalRotationWeight(goal); }
    void SetIKHintPosition(AvatarIKHint hint, Vector3 worldPosition) {
        ik_.SetHintPosition(hint, worldPosition);
    }
    void SetIKHintPositionWeight(AvatarIKHint hint, float w) { ik_.SetHintWeight(hint, w); }
    void SetLookAtPosition(Vector3 worldPosition) { ik_.SetLookAtPosition(worldPosition); }
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1,
                         float eyesWeight = 0, float clampWeight = 0.5f) {
        ik_.SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
    }

    // ---- stepping (the AnimationSystem calls these each frame; tests and tools may too) ----
    // Advances the state machines by dt seconds (times speed), fires events, writes the pose.
    void Evaluate(float dt);
    // Calls OnAnimatorIK on the receivers of this object, then solves the goals (humanoids).
    void ApplyIK();

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Param {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0;      // unwrapped clip seconds
        double previous = 0;  // time before the latest advance
    };
    struct Request {
        enum class Kind { None, Play, CrossFade } kind = Kind::None;
        int state = -1;
        float normalizedTime = 0;
        float duration = 0;
        bool fixedDuration = true;
    };
    struct LayerRuntime {
        Playing current, next;
        float elapsed = 0, duration = 0;  // cross-fade progress, seconds
        float weight = 1;
        Request request;
    };
    struct BoundState {
        const AnimationClip* clip = nullptr;
        int firstChannel = 0;  // into curveChannels_, one entry per clip curve
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };

    int FindParameter(std::string_view name) const;
    Param* ParamFor(std::string_view name, AnimatorControllerParameterType type, bool triggerOk);
    const Param* ParamFor(std::string_view name, AnimatorControllerParameterType type,
                          bool triggerOk) const;
    void ReportParameter(std::string_view name, const char* problem) const;
    void BindParameters(bool keepValues);
    void BindChannels();
    void RefreshIfChanged();  // the controller was edited: parameters and layers again
    void EnsureBound();
    Request* RequestFor(std::string_view state, int layer, const char* what, int& stateIndex);
    void ResetLayers();
    int ResolveState(std::string_view state, int& layer) const;

    void UpdateLayer(int layer, float dt);
    bool ApplyRequest(int layer);  // false when it changed nothing
    void EnterState(int layer, Playing& slot, int state, float normalizedTime);
    void ExitState(int layer, const Playing& slot);
    void StartTransition(int layer, int destination, float seconds, float offset);
    void Advance(int layer, Playing& slot, float dt);
    bool TryTransitions(int layer);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void Accumulate(int layer, const Playing& slot, float weight);
    const AnimatorState& StateAt(int layer, int state) const;
    float StateLength(int layer, int state) const;  // 1 for states without a clip
    float StateRate(int layer, int state) const;
    AnimatorStateInfo InfoFor(int layer, const Playing& slot) const;
    template <class Fn>
    void ForEachBehaviour(int layer, int state, Fn&& fn);

    std::shared_ptr<const AnimatorController> controller_;
    std::uint64_t boundRevision_ = 0;
    bool channelsBound_ = false;
    std::vector<Param> params_;
    std::vector<LayerRuntime> layers_;
    std::vector<std::vector<BoundState>> bound_;  // [layer][state]
    std::vector<int> curveChannels_;
    AnimationChannels channels_;
    AnimationEventHandlers events_;
    HumanoidIK ik_;
    AnimatorIKReceiver* IKReceiverAt(std::size_t index, Component& component);
    // The IK receivers among this object's components, found again only when the component
    // list changes (told by the components' ids, in order).
    struct IKReceiverSlot {
        ObjectId component;
        AnimatorIKReceiver* receiver = nullptr;
    };
    std::vector<IKReceiverSlot> ikReceivers_;
    float speed_ = 1;
    bool wasDisabled_ = false;
    bool evaluating_ = false;
    mutable std::vector<std::string> reportedParams_;
};

}  // namespace engine
