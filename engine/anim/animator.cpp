/*
 * Plays the states of an animator controller. Evaluate first has UpdateLayer move each layer on,
 * by taking a pending request, entering the default state, or advancing and trying transitions; it
 * then blends the layers' curves through channels_ and writes the pose. Play and the CrossFade
 * calls only leave a request in the layer for that step. ApplyIK is a separate call that belongs
 * after Evaluate, since it bends bones of the finished pose. params_, layers_ and bound_ follow
 * the controller's order, and evaluating_ bars rebuilding them while handlers run.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_ik_receiver.h"
#include "engine/anim/clip_timeline.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// Clears the flag on every way out of the scope, including Evaluate's early return when a handler
// switches the animator off.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

const char* TypeName(Type t) {
    switch (t) {
        case Type::Float:
            return "a float";
        case Type::Int:
            return "an int";
        case Type::Bool:
            return "a bool";
        case Type::Trigger:
            return "a trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() = default;

// ---- setup ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (evaluating_) {
        // A handler swapping the controller mid-evaluation would pull the layers out from
        // under the loop; refuse it loudly instead.
        Log("Animator " + name() + ": the controller cannot change while it is being evaluated");
        return;
    }
    controller_ = std::move(controller);
    // Everything derived from the old controller goes. Only parameters and layers are rebuilt at
    // once, so that they can be set straight away; channels need the transform and wait for
    // EnsureBound. A null controller leaves the lists empty.
    params_.clear();
    layers_.clear();
    bound_.clear();
    channelsBound_ = false;
    boundRevision_ = 0;
    if (controller_) BindParameters(false);
}

void Animator::SetAvatar(const HumanAvatar& avatar) {
    ik_.SetAvatar(avatar, *transform());
    // BindChannels gives the avatar's bones channels of their own, so a new avatar makes the
    // present set out of date.
    channelsBound_ = false;
}

// Forces the channels to be bound again, where Prepare only does what is still missing. The
// playing states and their times stay, but every state gets new behaviour objects from its
// factories.
void Animator::Rebind() {
    if (evaluating_) return;
    channelsBound_ = false;
    EnsureBound();
}

void Animator::Prepare() {
    if (!evaluating_) EnsureBound();
}

// Rebuilds params_ and layers_ from the controller. Declared parameters go in first and in order,
// because transition conditions and speedParameter refer to them by index; those added for curves
// come after and shift nothing.
void Animator::BindParameters(bool keepValues) {
    std::vector<Param> old;
    old.swap(params_);
    auto add = [&](const AnimatorControllerParameter& p) {
        Param v;
        v.name = p.name;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        // An old value is kept only if both name and type still match; a parameter that went from
        // int to float starts from its new default.
        if (keepValues)
            for (const Param& o : old)
                if (o.name == v.name && o.type == v.type) v = o;
        params_.push_back(std::move(v));
    };
    for (const auto& p : controller_->parameters())
        add(p);
    // Float curves of the clips read out through float parameters of the same name.
    for (const auto& layer : controller_->layers())
        for (const auto& state : layer.states) {
            if (!state.motion) continue;
            for (const auto& c : state.motion->curves()) {
                // The lookup also sees parameters added in this loop, so ten clips with a curve of
                // the same name add one parameter between them.
                if (c.property != CurveProperty::Float || FindParameter(c.propertyName) >= 0)
                    continue;
                AnimatorControllerParameter p;
                p.name = c.propertyName;
                add(p);
            }
        }
    // Weights carry over by layer index, not by layer name. They are saved first because the
    // assign below resets each layer whole, including its states and any pending request.
    std::vector<float> weights;
    for (const auto& l : layers_)
        weights.push_back(l.weight);
    layers_.assign(controller_->layers().size(), LayerRuntime{});
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].weight = i == 0 ? 1.0f : controller_->layers()[i].defaultWeight;
        if (keepValues && i < weights.size()) layers_[i].weight = weights[i];
    }
    boundRevision_ = controller_->revision();
}

// Gives each curve of each state a channel, stored in one flat list, curveChannels_. A state's
// curves start at firstChannel: if two states have clips of 3 and 2 curves, they start at 0 and 3,
// and the second clip's curve 1 is entry 4. Accumulate depends on that order.
void Animator::BindChannels() {
    channels_.Clear();
    curveChannels_.clear();
    bound_.clear();
    Transform& root = *transform();
    if (ik_.valid()) {
        // IK bends these bones after the pose is written; rewriting them every evaluation
        // (from the rest pose where no clip plays) keeps the solve from feeding on itself.
        const HumanAvatar& avatar = ik_.avatar();
        for (std::size_t b = 0; b < kHumanBoneCount; ++b)
            if (Transform* t = avatar.bones[b].get())
                channels_.BindTransform(*t, AnimationChannels::Kind::Rotation);
        channels_.BindTransform(*avatar.bone(HumanBodyBones::Hips),
                                AnimationChannels::Kind::Position);
    }
    const auto& layers = controller_->layers();
    bound_.resize(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        for (const AnimatorState& state : layers[l].states) {
            // A state without a clip gets an entry too, so that the state index also serves as the
            // index into bound_[l].
            BoundState bs;
            bs.clip = state.motion.get();
            bs.firstChannel = static_cast<int>(curveChannels_.size());
            if (bs.clip)
                for (const auto& curve : bs.clip->curves()) {
                    int param = -1;
                    float def = 0;
                    if (curve.property == CurveProperty::Float) {
                        param = FindParameter(curve.propertyName);
                        if (param >= 0 &&
                            params_[static_cast<std::size_t>(param)].type != Type::Float)
                            param = -1;  // a curve cannot drive an int or bool
                        // The channel's default comes from the controller's declaration, not from
                        // the parameter's present value, which the curve itself may have written.
                        // An undeclared parameter defaults to 0.
                        const int declared = controller_->FindParameter(curve.propertyName);
                        if (declared >= 0)
                            def = controller_->parameters()[static_cast<std::size_t>(declared)]
                                      .defaultFloat;
                    }
                    curveChannels_.push_back(channels_.Bind(root, curve, param, def));
                }
            // Calling the factories here gives each animator its own behaviour objects, though the
            // controller may be shared. A factory that returns null adds nothing.
            for (const auto& factory : state.behaviours)
                if (auto b = factory()) bs.behaviours.push_back(std::move(b));
            bound_[l].push_back(std::move(bs));
        }
    }
    channelsBound_ = true;
}

void Animator::RefreshIfChanged() {
    // During an evaluation the rebuild is put off, since the loops hold references into params_,
    // layers_ and bound_. The revision still differs afterwards, so the next call catches up.
    if (!controller_ || evaluating_ || controller_->revision() == boundRevision_) return;
    BindParameters(true);
    ResetLayers();
    channelsBound_ = false;
}

void Animator::EnsureBound() {
    if (!controller_) return;
    RefreshIfChanged();
    if (!channelsBound_) BindChannels();
}

// Stops states and blends but leaves weights, parameters and pending requests as they are. A layer
// without a current state enters its default state at the next evaluation unless a request comes
// first.
void Animator::ResetLayers() {
    for (LayerRuntime& l : layers_) {
        l.current = {};
        l.next = {};
        l.elapsed = l.duration = 0;
    }
}

void Animator::OnEnable() {
    // The reset waits for the next enable instead of happening on disable. A Play called while the
    // animator was off survives it, because ResetLayers does not touch requests.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) ResetLayers();
    if (AnimationSystem* s = gameObject()->world().GetSubsystem<AnimationSystem>())
        s->Register(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (AnimationSystem* s = gameObject()->world().GetSubsystem<AnimationSystem>())
        s->Unregister(this);
}

// ---- parameters ----

int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::ReportParameter(std::string_view name, const char* problem) const {
    // Each name is logged once per animator, even if the problem differs later, so a bad name used
    // every frame does not flood the log.
    for (const auto& r : reportedParams_)
        if (r == name) return;
    reportedParams_.emplace_back(name);
    Log("Animator " + this->name() + ": parameter '" + std::string(name) + "' " + problem);
}

const Animator::Param* Animator::ParamFor(std::string_view name, Type type, bool triggerOk) const {
    const int i = FindParameter(name);
    if (i < 0) {
        ReportParameter(name, "does not exist");
        return nullptr;
    }
    const Param& p = params_[static_cast<std::size_t>(i)];
    // triggerOk lets GetBool read a trigger as a bool; the setters pass false and stay strict
    // about the type.
    if (p.type != type && !(triggerOk && p.type == Type::Trigger)) {
        ReportParameter(
            name, (std::string("is ") + TypeName(p.type) + ", not " + TypeName(type)).c_str());
        return nullptr;
    }
    return &p;
}

// Picks up controller changes first, then shares the const lookup; as_const is what keeps this
// from calling itself. The pointer leads into params_, so use it at once and do not hold it across
// a rebind.
Animator::Param* Animator::ParamFor(std::string_view name, Type type, bool triggerOk) {
    RefreshIfChanged();
    return const_cast<Param*>(std::as_const(*this).ParamFor(name, type, triggerOk));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = ParamFor(name, Type::Float, false)) p->f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = ParamFor(name, Type::Int, false)) p->i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamFor(name, Type::Bool, false)) p->b = value;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is a bool that stays set until a transition using it fires or ResetTrigger clears
    // it, however many frames that takes.
    if (Param* p = ParamFor(name, Type::Trigger, false)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = ParamFor(name, Type::Trigger, false)) p->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    // The getters are const and do not refresh, so after a controller edit they read the old set
    // until a setter, a request or an evaluation rebuilds it. A missing or mistyped parameter
    // reads as 0 or false.
    const Param* p = ParamFor(name, Type::Float, false);
    return p ? p->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = ParamFor(name, Type::Int, false);
    return p ? p->i : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = ParamFor(name, Type::Bool, true);
    return p ? p->b : false;
}

// ---- states ----

int Animator::ResolveState(std::string_view state, int& layer) const {
    if (!controller_) return -1;
    const int count = static_cast<int>(controller_->layers().size());
    // A negative layer searches all of them and the first match wins; otherwise just the one is
    // tried. With 3 layers, layer 2 looks at index 2 alone, while layer 5 gives an empty range and
    // so -1.
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : std::min(layer + 1, count)); ++l)
        if (const AnimatorState* s = controller_->FindState(state, l)) {
            layer = l;
            return s->index();
        }
    return -1;
}

// Finds the request slot of the layer that holds the state, or logs and returns null. There is one
// slot a layer, so of two calls before the next evaluation the later one counts.
Animator::Request* Animator::RequestFor(std::string_view state, int layer, const char* what,
                                        int& stateIndex) {
    RefreshIfChanged();
    stateIndex = ResolveState(state, layer);
    if (stateIndex < 0 || layer >= static_cast<int>(layers_.size())) {
        Log("Animator " + name() + ": " + what + " could not find state '" + std::string(state) +
            "'");
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)].request;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = -1;
    if (Request* r = RequestFor(state, layer, "Play", s)) {
        r->kind = Request::Kind::Play;
        r->state = s;
        // Negative infinity has a meaning of its own: ApplyRequest then lets the state play on if
        // it is already current, and otherwise starts it at 0.
        r->normalizedTime = normalizedTime;
    }
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    int s = -1;
    if (Request* r = RequestFor(state, layer, "CrossFade", s)) {
        r->kind = Request::Kind::CrossFade;
        r->state = s;
        // Stored as a fraction of the current state's length and turned into seconds in
        // ApplyRequest, because the current state may change before then.
        r->duration = normalizedDuration;
        r->fixedDuration = false;
        r->normalizedTime = normalizedTimeOffset;
    }
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
    int s = -1;
    if (Request* r = RequestFor(state, layer, "CrossFadeInFixedTime", s)) {
        r->kind = Request::Kind::CrossFade;
        r->state = s;
        r->duration = seconds;
        r->fixedDuration = true;
        r->normalizedTime = normalizedTimeOffset;
    }
}

const AnimatorState& Animator::StateAt(int layer, int state) const {
    return controller_->layers()[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(state)];
}

float Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = StateAt(layer, state).motion.get();
    const float length = clip ? clip->length() : 0.0f;
    // A state with no clip, or one of zero length, counts as one second long, so callers can
    // divide by the result.
    return length > 0 ? length : 1.0f;
}

// The state's speed times its speed parameter, if it has one: 1.5 with a parameter at 2 gives 3. A
// negative result runs the state's time backwards.
float Animator::StateRate(int layer, int state) const {
    const AnimatorState& s = StateAt(layer, state);
    float rate = s.speed;
    if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(params_.size()))
        rate *= params_[static_cast<std::size_t>(s.speedParameter)].f;
    return rate;
}

AnimatorStateInfo Animator::InfoFor(int layer, const Playing& slot) const {
    AnimatorStateInfo info;
    if (!controller_ || slot.state < 0) return info;
    const AnimatorState& s = StateAt(layer, slot.state);
    // The names are pointers into the controller, not copies, so the info must not outlive it.
    info.stateName = &s.name;
    info.layerName = &controller_->layers()[static_cast<std::size_t>(layer)].name;
    info.length = s.motion ? s.motion->length() : 0.0f;
    // Not wrapped: 3 s into a 2 s loop reads 1.5, one full loop and a half. Without a clip, length
    // above reads 0 while this counts in seconds.
    info.normalizedTime = static_cast<float>(slot.time / StateLength(layer, slot.state));
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? params_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    info.loop = s.motion && s.motion->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current.state >= 0) return InfoFor(layer, l.current);
    // Not evaluated yet: the default state, at its start.
    const auto& def = controller_->layers()[static_cast<std::size_t>(layer)];
    if (def.states.empty()) return {};
    Playing start;
    // The same clamp as in UpdateLayer, so the state reported here is the one that will be
    // entered: a default of 7 among 3 states becomes 2.
    start.state = std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
    return InfoFor(layer, start);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return InfoFor(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && controller_->FindState(state, layer) != nullptr;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;  // the base weighs 1
    layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// ---- evaluation ----

template <class Fn>
void Animator::ForEachBehaviour(int layer, int state, Fn&& fn) {
    // bound_ is empty until the first EnsureBound, so both indexes are checked before use.
    if (state < 0 || layer >= static_cast<int>(bound_.size())) return;
    auto& list = bound_[static_cast<std::size_t>(layer)];
    if (state >= static_cast<int>(list.size())) return;
    World& world = gameObject()->world();
    for (auto& b : list[static_cast<std::size_t>(state)].behaviours)
        world.Guard(this, "StateMachineBehaviour", [&] { fn(*b); });
}

// Puts the slot at a fraction of the state's length, 0.25 of a 2 s state being 0.5 s, then runs
// the enter handlers and after them the clip's events. The slot reference outlasts those handlers
// because rebuilding the layers is refused during an evaluation.
void Animator::EnterState(int layer, Playing& slot, int state, float normalizedTime) {
    slot.state = state;
    slot.time = slot.previous = static_cast<double>(normalizedTime) * StateLength(layer, state);
    const AnimatorStateInfo info = InfoFor(layer, slot);
    ForEachBehaviour(layer, state,
                     [&](StateMachineBehaviour& b) { b.OnStateEnter(*this, info, layer); });
    // Events right at the entry time fire now; the first advance starts after them.
    const BoundState& bs = bound_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    if (bs.clip)
        ForEachPassedEvent(*bs.clip, bs.clip->wrapMode(), slot.time, slot.time, true,
                           [&](const AnimationEvent& e) { events_.Dispatch(e, *this); });
}

// Only tells the behaviours; the slot stays filled, and the caller must overwrite or clear it.
void Animator::ExitState(int layer, const Playing& slot) {
    if (slot.state < 0) return;
    const AnimatorStateInfo info = InfoFor(layer, slot);
    ForEachBehaviour(layer, slot.state,
                     [&](StateMachineBehaviour& b) { b.OnStateExit(*this, info, layer); });
}

void Animator::StartTransition(int layer, int destination, float seconds, float offset) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    // Without a duration the new state replaces the current one at once. Otherwise it enters as
    // next while the current one plays on, and the old state's exit handlers wait until
    // UpdateLayer sees the blend finish.
    if (seconds <= 0) {
        ExitState(layer, l.current);
        EnterState(layer, l.current, destination, offset);
        return;
    }
    l.elapsed = 0;
    l.duration = seconds;
    EnterState(layer, l.next, destination, offset);
}

void Animator::Advance(int layer, Playing& slot, float dt) {
    slot.previous = slot.time;
    slot.time += static_cast<double>(dt) * StateRate(layer, slot.state);
    const BoundState& bs =
        bound_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot.state)];
    // The false leaves out events exactly at slot.previous: the last step or the entry already
    // fired those, and they would otherwise run twice.
    if (bs.clip)
        ForEachPassedEvent(*bs.clip, bs.clip->wrapMode(), slot.previous, slot.time, false,
                           [&](const AnimationEvent& e) { events_.Dispatch(e, *this); });
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // With neither a condition nor an exit time, a transition would fire at every evaluation, so
    // it is treated as not holding. Otherwise all conditions must hold, and an empty list with an
    // exit time passes.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params_[static_cast<std::size_t>(c.parameter)];
        const float value = p.type == Type::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = p.b;
                break;
            case Mode::IfNot:
                ok = !p.b;
                break;
            case Mode::Greater:
                ok = value > c.threshold;
                break;
            case Mode::Less:
                ok = value < c.threshold;
                break;
            case Mode::Equals:
                // The threshold is a float, so it is rounded to the nearest int before comparing:
                // 2.6 matches the value 3.
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case Mode::NotEqual:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions(int layer) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current.state < 0) return false;
    const AnimatorControllerLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    const float length = StateLength(layer, l.current.state);
    const AnimationClip* clip = StateAt(layer, l.current.state).motion.get();
    const bool looping = clip && clip->isLooping();
    // Both count in state lengths. With a looping 2 s clip and exit time 0.8, going from 3.4 s to
    // 3.8 s gives now 1.9, and 0.9 is past 0.8. A step from 3.5 s to 4.2 s gives now 2.1, where
    // 0.1 is not, but the loop count went from 1 to 2, so the exit still counts.
    const double now = l.current.time / length, before = l.current.previous / length;
    auto exitReached = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime) return true;
        if (looping && t.exitTime < 1) {
            // Once in every loop: later in this loop, or this frame wrapped past it.
            return now - std::floor(now) >= t.exitTime || std::floor(now) > std::floor(before);
        }
        return now >= t.exitTime;
    };
    auto fire = [&](const AnimatorStateTransition& t) {
        // Triggers are used up before the transition starts, so one that an enter or exit handler
        // sets again is kept for a later transition.
        for (const AnimatorCondition& c : t.conditions) {
            Param& p = params_[static_cast<std::size_t>(c.parameter)];
            if (p.type == Type::Trigger) p.b = false;  // a trigger feeds one transition
        }
        // A relative duration is a fraction of the state being left: 0.25 of a 2 s state blends
        // for 0.5 s.
        const float seconds = t.hasFixedDuration ? t.duration : t.duration * length;
        StartTransition(layer, t.destination, seconds, t.offset);
    };
    // Any-state transitions come before the state's own, and in each list the first that holds
    // wins, so list order is priority. The self check keeps a condition that stays true from
    // restarting the state each time.
    for (const AnimatorStateTransition& t : def.anyStateTransitions) {
        if (!t.canTransitionToSelf && t.destination == l.current.state) continue;
        if (exitReached(t) && ConditionsHold(t)) {
            fire(t);
            return true;
        }
    }
    for (const AnimatorStateTransition& t : StateAt(layer, l.current.state).transitions) {
        if (exitReached(t) && ConditionsHold(t)) {
            fire(t);
            return true;
        }
    }
    return false;
}

bool Animator::ApplyRequest(int layer) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    const Request r = l.request;
    // The request is copied and cleared before any handler runs; a Play called from an enter or
    // exit handler then stays in the slot for the next evaluation.
    l.request = {};
    if (r.kind == Request::Kind::Play) {
        float start = r.normalizedTime;
        if (std::isinf(start) && start < 0) {
            // Returning false tells UpdateLayer that nothing was entered, so the state advances as
            // usual. During a blend this does not apply and the state starts over.
            if (l.current.state == r.state && l.next.state < 0) return false;  // plays on
            start = 0;
        }
        // Play ends a running blend outright, so both sides get their exit handlers.
        if (l.next.state >= 0) {
            ExitState(layer, l.next);
            l.next = {};
        }
        ExitState(layer, l.current);
        EnterState(layer, l.current, r.state, start);
        return true;
    }
    // With nothing playing there is nothing to blend from, so a cross-fade enters its state
    // directly.
    if (l.current.state < 0) {
        EnterState(layer, l.current, r.state, r.normalizedTime);
        return true;
    }
    const float seconds =
        r.fixedDuration ? r.duration : r.duration * StateLength(layer, l.current.state);
    if (l.next.state >= 0) {
        // An interrupted blend continues from whichever side weighs more.
        const float f = l.duration > 0 ? l.elapsed / l.duration : 1.0f;
        // At 0.3 s of a 0.5 s blend f is 0.6: the incoming state becomes the current one and the
        // old one exits. At 0.2 s f is 0.4 and the incoming one is dropped instead.
        if (f >= 0.5f) {
            ExitState(layer, l.current);
            l.current = l.next;
        } else {
            ExitState(layer, l.next);
        }
        l.next = {};
    }
    StartTransition(layer, r.state, seconds, r.normalizedTime);
    return true;
}

// Moves one layer on by dt, then tries transitions, and last runs the update handlers, so those
// already see a state entered in this same call. A layer without states is left untouched.
void Animator::UpdateLayer(int layer, float dt) {
    LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    if (def.states.empty()) return;
    // A state entered this evaluation shows its start; it advances from the next one.
    const bool requested = l.request.kind != Request::Kind::None && ApplyRequest(layer);
    if (requested) {
        // nothing more this evaluation
    } else if (l.current.state < 0) {
        const int first = std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
        EnterState(layer, l.current, first, 0);
    } else {
        Advance(layer, l.current, dt);
        if (l.next.state >= 0) {
            Advance(layer, l.next, dt);
            // The blend moves forward by the size of the step, so it also finishes when a negative
            // speed plays the states backwards.
            l.elapsed += std::fabs(dt);
            if (l.elapsed >= l.duration) {
                ExitState(layer, l.current);
                // The incoming state keeps the time it reached during the blend, so its motion
                // goes on without a jump.
                l.current = l.next;
                l.next = {};
            }
        }
    }
    // Transitions are tried only when no blend is running; a blend under way can be cut short by a
    // request but not by another transition.
    if (l.next.state < 0) TryTransitions(layer);
    if (l.current.state >= 0) {
        const AnimatorStateInfo info = InfoFor(layer, l.current);
        ForEachBehaviour(layer, l.current.state,
                         [&](StateMachineBehaviour& b) { b.OnStateUpdate(*this, info, layer); });
    }
    if (l.next.state >= 0) {
        const AnimatorStateInfo info = InfoFor(layer, l.next);
        ForEachBehaviour(layer, l.next.state,
                         [&](StateMachineBehaviour& b) { b.OnStateUpdate(*this, info, layer); });
    }
}

void Animator::Accumulate(int layer, const Playing& slot, float weight) {
    if (slot.state < 0 || weight <= 0) return;
    const BoundState& bs =
        bound_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot.state)];
    if (!bs.clip) return;
    // The slot's time keeps growing over the loops, and only this local copy is brought into the
    // clip's range for sampling.
    const float t = WrapClipTime(slot.time, bs.clip->length(), bs.clip->wrapMode());
    const auto& curves = bs.clip->curves();
    for (std::size_t i = 0; i < curves.size(); ++i)
        channels_.Accumulate(curveChannels_[static_cast<std::size_t>(bs.firstChannel) + i],
                             curves[i], t, weight);
}

void Animator::Evaluate(float dt) {
    if (!controller_ || evaluating_ || !isActiveAndEnabled()) return;
    EnsureBound();
    FlagGuard guard(evaluating_);
    // An infinite or NaN step would spoil the stored times for good, so it counts as 0: the pose
    // is still written, but time stands still.
    const float step = std::isfinite(dt) ? dt * speed_ : 0.0f;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        UpdateLayer(layer, step);
        // Leaves before the pose is touched, so the transforms keep their last pose.
        if (!isActiveAndEnabled()) return;  // a handler switched us off
    }
    // All layers have moved on by now, so the handlers and transitions above ran before any of
    // this pose was written.
    channels_.BeginPose();
    for (std::size_t layer = 0; layer < layers_.size(); ++layer) {
        const LayerRuntime& l = layers_[layer];
        channels_.BeginLayer();
        // 0.1 s into a 0.4 s blend gives 0.25: the current state weighs 0.75 and the next 0.25. On
        // the evaluation that starts a blend the incoming state still weighs 0.
        const float blend =
            l.next.state >= 0 && l.duration > 0 ? Mathf::Clamp01(l.elapsed / l.duration) : 0.0f;
        Accumulate(static_cast<int>(layer), l.current, 1 - blend);
        Accumulate(static_cast<int>(layer), l.next, blend);
        channels_.EndLayer(layer == 0, l.weight);
    }
    // Curve values reach the parameters after the transitions were tried, so conditions see them
    // at the next evaluation. A value set by SetFloat on a parameter that a curve drives is
    // overwritten here.
    for (const auto& c : channels_.channels())
        if (c.kind == AnimationChannels::Kind::Parameter)
            params_[static_cast<std::size_t>(c.id)].f = c.value[0];
    channels_.Apply(false);
}

AnimatorIKReceiver* Animator::IKReceiverAt(std::size_t index, Component& component) {
    if (index >= ikReceivers_.size()) ikReceivers_.resize(index + 1);
    IKReceiverSlot& slot = ikReceivers_[index];
    // The cast is made only when the component at this index has changed, which its id shows. A
    // null result is remembered too, so components that are no receivers cost one comparison a
    // call.
    if (!(slot.component == component.id())) {
        slot.component = component.id();
        slot.receiver = dynamic_cast<AnimatorIKReceiver*>(&component);
    }
    return slot.receiver;
}

void Animator::ApplyIK() {
    if (!ik_.valid() || !isActiveAndEnabled()) return;
    World& world = gameObject()->world();
    // With an avatar but no controller, the receivers still get one call, as layer 0.
    const int layers = controller_ ? static_cast<int>(controller_->layers().size()) : 1;
    for (int layer = 0; layer < layers; ++layer) {
        if (controller_ && !controller_->layers()[static_cast<std::size_t>(layer)].ikPass) continue;
        const auto& components = gameObject()->components();
        // The index and the size are read anew at each step, so the loop also reaches a component
        // that a handler adds at the end.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            AnimatorIKReceiver* receiver = IKReceiverAt(i, *component);
            if (!receiver) continue;
            // Only behaviours can be disabled; a receiver of another kind is called regardless.
            if (component->isBehaviour() &&
                !static_cast<Behaviour*>(component)->isActiveAndEnabled())
                continue;
            world.Guard(component, "OnAnimatorIK", [&] { receiver->OnAnimatorIK(layer); });
        }
    }
    // One solve follows the handlers of all layers, so it works from the goals they left behind.
    // The check is repeated because a handler may have switched the animator off.
    if (isActiveAndEnabled()) ik_.Solve(*transform());
}

}  // namespace engine
