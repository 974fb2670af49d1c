/*
 * Builds the state machine description that animators play, checking names as it goes so that
 * mistakes surface while authoring. Names are resolved to indices at once: conditions hold
 * parameter indices and transitions hold state indices within their layer. States and transitions
 * carry a pointer back to their controller for these lookups, so parameters and destination states
 * have to be added before anything refers to them. Changes to parameters, layers, states, clips
 * and state behaviours bump the revision through Touch.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>
#include <utility>

namespace engine {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// ---- transitions ----

AnimatorStateTransition& AnimatorStateTransition::When(Mode mode, std::string_view parameter,
                                                       float threshold) {
    // A transition that was not created through a state or controller has no owner, so any
    // parameter name is unknown to it and throws.
    const int index = owner_ ? owner_->FindParameter(parameter) : -1;
    if (index < 0)
        throw std::invalid_argument("animator condition on unknown parameter " +
                                    std::string(parameter));
    const Type type = owner_->parameters()[static_cast<std::size_t>(index)].type;
    bool fits = false;
    switch (mode) {
        case Mode::If:
            fits = type == Type::Bool || type == Type::Trigger;
            break;
        case Mode::IfNot:
            fits = type == Type::Bool;
            break;
        case Mode::Greater:
        case Mode::Less:
            fits = type == Type::Float || type == Type::Int;
            break;
        case Mode::Equals:
        case Mode::NotEqual:
            fits = type == Type::Int;
            break;
    }
    if (!fits)
        throw std::invalid_argument("animator condition does not suit the type of parameter " +
                                    std::string(parameter));
    // Reached only after both checks, so a rejected condition leaves the transition as it was. The
    // index stays good because parameters are only ever appended.
    conditions.push_back({mode, index, threshold});
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    duration = seconds;
    hasFixedDuration = true;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::NormalizedDuration(float sourceLengths) {
    // Counted in source-state lengths: 0.25 of a 2 second state is a cross-fade of 0.5 seconds.
    // The flag tells this apart from seconds, so whichever of the two duration setters runs last
    // wins.
    duration = sourceLengths;
    hasFixedDuration = false;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Offset(float normalized) {
    offset = normalized;
    return *this;
}

AnimatorStateTransition& AnimatorStateTransition::CanTransitionToSelf(bool can) {
    canTransitionToSelf = can;
    return *this;
}

// ---- states ----

AnimatorStateTransition& AnimatorState::AddTransition(const AnimatorState& destination) {
    // A destination is stored as a bare index, which in another layer or controller would point at
    // an unrelated state.
    if (destination.owner_ != owner_ || destination.layer_ != layer_)
        throw std::invalid_argument("transition to a state of another layer or controller");
    // The deque keeps references to earlier elements valid when it grows at the end, so the
    // returned reference can still be chained after more transitions are added.
    AnimatorStateTransition& t = transitions.emplace_back();
    t.owner_ = owner_;
    t.destination = destination.index_;
    return t;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string_view destination) {
    // Looks in this state's own layer, so an equal name in another layer is never picked.
    return AddTransition(owner_->State(destination, layer_));
}

AnimatorState& AnimatorState::SetSpeed(float s) {
    speed = s;
    return *this;
}

AnimatorState& AnimatorState::SetSpeedParameter(std::string_view floatParameter) {
    const int index = owner_->FindParameter(floatParameter);
    if (index < 0 || owner_->parameters()[static_cast<std::size_t>(index)].type != Type::Float)
        throw std::invalid_argument("speed parameter must be a float parameter: " +
                                    std::string(floatParameter));
    speedParameter = index;
    return *this;
}

AnimatorState& AnimatorState::SetMotion(std::shared_ptr<const AnimationClip> clip) {
    motion = std::move(clip);
    // Animators compare revisions to know when to bind again; without this they could keep using
    // the previous clip.
    owner_->Touch();
    return *this;
}

AnimatorState& AnimatorState::AddBehaviourFactory(BehaviourFactory factory) {
    behaviours.push_back(std::move(factory));
    owner_->Touch();
    return *this;
}

// ---- controller ----

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    // Created here so that index 0, the default layer argument of the state methods, is valid from
    // the start.
    layers_.emplace_back().name = "Base Layer";
}

int AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    // Lookups go by name alone, so a name may be used once whatever the type: a bool and a trigger
    // cannot share one.
    if (FindParameter(parameter.name) >= 0)
        throw std::invalid_argument("animator parameter defined twice: " + parameter.name);
    parameters_.push_back(std::move(parameter));
    Touch();
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = Type::Float;
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = Type::Int;
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = Type::Bool;
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddTrigger(std::string name) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = Type::Trigger;
    return AddParameter(std::move(p));
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
    AnimatorControllerLayer& l = layers_.emplace_back();
    l.name = std::move(name);
    l.defaultWeight = defaultWeight;
    Touch();
    return static_cast<int>(layers_.size()) - 1;
}

// Returns the first match, or -1 when no layer has the name.
int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorControllerLayer& AnimatorController::layer(int index) {
    if (index < 0 || index >= static_cast<int>(layers_.size()))
        throw std::invalid_argument("animator layer out of range: " + std::to_string(index));
    return layers_[static_cast<std::size_t>(index)];
}

AnimatorState& AnimatorController::AddState(std::string name,
                                            std::shared_ptr<const AnimationClip> clip,
                                            int layerIndex) {
    // Throws on a bad layer index first; FindState would only answer nullptr for it, which here
    // would read as a free name.
    AnimatorControllerLayer& l = layer(layerIndex);
    if (FindState(name, layerIndex))
        throw std::invalid_argument("animator state defined twice: " + name);
    AnimatorState& s = l.states.emplace_back();
    s.name = std::move(name);
    s.motion = std::move(clip);
    s.owner_ = this;
    // The first state gets index 0, which is the initial defaultState, so it becomes the default
    // without further work.
    s.index_ = static_cast<int>(l.states.size()) - 1;
    s.layer_ = layerIndex;
    Touch();
    return s;
}

AnimatorState* AnimatorController::FindState(std::string_view name, int layerIndex) {
    // Casting const away is allowed because this overload runs on a non-const controller, whose
    // states are not const either.
    return const_cast<AnimatorState*>(std::as_const(*this).FindState(name, layerIndex));
}

const AnimatorState* AnimatorController::FindState(std::string_view name, int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) return nullptr;
    for (const AnimatorState& s : layers_[static_cast<std::size_t>(layerIndex)].states)
        if (s.name == name) return &s;
    return nullptr;
}

AnimatorState& AnimatorController::State(std::string_view name, int layerIndex) {
    if (AnimatorState* s = FindState(name, layerIndex)) return *s;
    throw std::invalid_argument("unknown animator state " + std::string(name));
}

void AnimatorController::SetDefaultState(std::string_view name, int layerIndex) {
    // Both lookups throw before the assignment happens, so an unknown name or layer keeps the
    // previous default.
    layer(layerIndex).defaultState = State(name, layerIndex).index();
    Touch();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string_view destination,
                                                                   int layerIndex) {
    // Resolved before the transition is appended, so a failed lookup leaves no half-built entry in
    // the layer.
    AnimatorState& to = State(destination, layerIndex);
    AnimatorStateTransition& t = layer(layerIndex).anyStateTransitions.emplace_back();
    t.owner_ = this;
    t.destination = to.index();
    return t;
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from,
                                                           std::string_view to, int layerIndex) {
    return State(from, layerIndex).AddTransition(State(to, layerIndex));
}

}  // namespace engine
