/*
 * Blends weighted clip samples into one value per bound target, then writes the results to
 * transforms, game objects and components. Binding finds or appends a channel and returns its
 * index, which stays valid until Clear because nothing reorders the list. An evaluation resets the
 * touched flags, sums each layer's samples in accum and weight, folds that sum into value when the
 * layer ends, and finally applies value to the targets. The base layer has to come first, since
 * higher layers blend over the value it leaves behind.
 */
#include "engine/anim/animation_channels.h"

#include <cmath>

#include "engine/anim/animated_property_target.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Euler and quaternion curves map to the same kind, so both drive one rotation channel per
// transform.
AnimationChannels::Kind KindOf(CurveProperty p) {
    switch (p) {
        case CurveProperty::LocalPosition:
            return AnimationChannels::Kind::Position;
        case CurveProperty::LocalRotation:
        case CurveProperty::LocalEulerAngles:
            return AnimationChannels::Kind::Rotation;
        case CurveProperty::LocalScale:
            return AnimationChannels::Kind::Scale;
        case CurveProperty::Active:
            return AnimationChannels::Kind::Active;
        case CurveProperty::Float:
            return AnimationChannels::Kind::Parameter;
        case CurveProperty::ComponentFloat:
            return AnimationChannels::Kind::ComponentFloat;
    }
    return AnimationChannels::Kind::Position;
}

// How many of a channel's four floats carry data; blending loops stop there and leave the rest
// alone.
int Width(AnimationChannels::Kind k) {
    switch (k) {
        case AnimationChannels::Kind::Position:
        case AnimationChannels::Kind::Scale:
            return 3;
        case AnimationChannels::Kind::Rotation:
            return 4;
        default:
            return 1;
    }
}

void Store3(float* out, Vector3 v) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}
void Store4(float* out, Quaternion q) {
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
}

// Compares the first n components one by one. A quaternion and its negation count as different
// here, although they are the same rotation.
bool Differs(float x, float y, float z, float w, const float* v, int n) {
    const float cur[4] = {x, y, z, w};
    for (int i = 0; i < n; ++i)
        if (std::fabs(cur[i] - v[i]) > 1e-7f) return true;
    return false;
}

}  // namespace

// Linear search, run while binding rather than per frame. Parameter channels have no target
// object, so their id alone identifies them.
int AnimationChannels::Find(Kind kind, const Object* target, int id) const {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.kind != kind || c.id != id) continue;
        const Object* t = kind == Kind::ComponentFloat
                              ? static_cast<const Object*>(c.component.get())
                              : c.transform.get();
        if (kind == Kind::Parameter || t == target) return static_cast<int>(i);
    }
    return -1;
}

// Needs a live transform, and for ComponentFloat also target and id, so callers fill those in
// first. Copying all four floats to value makes the channel hold its bound state before any
// evaluation has run.
void AnimationChannels::ReadCurrent(Channel& c) {
    Transform* t = c.transform.get();
    switch (c.kind) {
        case Kind::Position:
            Store3(c.defaults, t->localPosition());
            break;
        case Kind::Rotation:
            Store4(c.defaults, t->localRotation());
            break;
        case Kind::Scale:
            Store3(c.defaults, t->localScale());
            break;
        case Kind::Active:
            c.defaults[0] = t->gameObject()->activeSelf() ? 1.0f : 0.0f;
            break;
        case Kind::ComponentFloat:
            c.defaults[0] = c.target->GetAnimatedProperty(c.id);
            break;
        case Kind::Parameter:
            break;
    }
    std::copy(c.defaults, c.defaults + 4, c.value);
}

int AnimationChannels::BindTransform(Transform& t, Kind kind) {
    // An id of -1 is what transform channels carry, so this finds channels added through Bind as
    // well.
    if (int found = Find(kind, &t, -1); found >= 0) return found;
    Channel c;
    c.kind = kind;
    c.transform = &t;
    ReadCurrent(c);
    channels_.push_back(c);
    return static_cast<int>(channels_.size()) - 1;
}

int AnimationChannels::Bind(Transform& root, const AnimationCurve& curve, int parameterIndex,
                            float parameterDefault) {
    const Kind kind = KindOf(curve.property);
    if (kind == Kind::Parameter) {
        if (parameterIndex < 0) return -1;
        if (int found = Find(kind, nullptr, parameterIndex); found >= 0) return found;
        Channel c;
        c.kind = kind;
        c.id = parameterIndex;
        // The default comes from whichever bind creates the channel; later binds of the same index
        // return before reaching this.
        c.defaults[0] = c.value[0] = parameterDefault;
        channels_.push_back(c);
        return static_cast<int>(channels_.size()) - 1;
    }
    Transform* t = curve.path.empty() ? &root : root.Find(curve.path);
    if (!t) return -1;
    if (kind != Kind::ComponentFloat) return BindTransform(*t, kind);
    // The first component in order that knows the property wins, so with two matching components
    // on one object only the first is animated.
    for (const auto& owned : t->gameObject()->components()) {
        auto* target = dynamic_cast<AnimatedPropertyTarget*>(owned.get());
        if (!target) continue;
        const int id = target->FindAnimatedProperty(curve.propertyName);
        if (id < 0) continue;
        if (int found = Find(kind, owned.get(), id); found >= 0) return found;
        Channel c;
        c.kind = kind;
        c.transform = t;
        // component and target are the same object seen through two types: the Ref can be checked
        // before use, the raw interface pointer cannot.
        c.component = owned.get();
        c.target = target;
        c.id = id;
        ReadCurrent(c);
        channels_.push_back(c);
        return static_cast<int>(channels_.size()) - 1;
    }
    return -1;
}

// Clears the flags once per evaluation, not per layer, so a channel touched by any layer still
// counts as touched in Apply.
void AnimationChannels::BeginPose() {
    for (Channel& c : channels_)
        c.touched = false;
}

void AnimationChannels::BeginLayer() {
    for (Channel& c : channels_) {
        c.accum[0] = c.accum[1] = c.accum[2] = c.accum[3] = 0;
        c.weight = 0;
    }
}

void AnimationChannels::Accumulate(int channel, const AnimationCurve& curve, float clipTime,
                                   float weight) {
    // Curves that failed to bind have channel -1 and drop out here, so callers need not filter
    // them.
    if (channel < 0 || weight <= 0) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    float s[4] = {0, 0, 0, 1};
    if (curve.property == CurveProperty::LocalEulerAngles)
        curve.SampleEulerRotation(clipTime, s);
    else
        curve.Sample(clipTime, s);
    if (c.kind == Kind::Rotation) {
        // Keep every contribution in one hemisphere so the weighted sum blends the short way.
        const float d =
            c.accum[0] * s[0] + c.accum[1] * s[1] + c.accum[2] * s[2] + c.accum[3] * s[3];
        // The first sample of a layer meets an all-zero sum, so d is 0 and it keeps its sign;
        // later samples are flipped to match the sum so far.
        if (d < 0)
            for (float& v : s)
                v = -v;
    }
    const int w = Width(c.kind);
    for (int i = 0; i < w; ++i)
        c.accum[i] += s[i] * weight;
    c.weight += weight;
    c.touched = true;
}

// Turns the layer's sum into value. The base layer handles channels without any weight too, which
// returns them to their defaults.
void AnimationChannels::EndLayer(bool baseLayer, float layerWeight) {
    for (Channel& c : channels_) {
        if (!baseLayer && c.weight <= 0) continue;  // this layer leaves it to the ones below
        // The share the clips left open goes to what lies underneath. A sample of 8 at weight 0.25
        // over a default of 4 gives 2 + 4 * 0.75 = 5.
        const float rest = c.weight < 1 ? 1 - c.weight : 0;
        const float* under = baseLayer ? c.defaults : c.value;
        float mixed[4];
        const int w = Width(c.kind);
        if (c.kind == Kind::Rotation) {
            float sign = 1;
            const float d = c.accum[0] * under[0] + c.accum[1] * under[1] + c.accum[2] * under[2] +
                            c.accum[3] * under[3];
            // The underlying rotation is flipped, not the sum, so that both lie in one hemisphere
            // before they are added.
            if (d < 0) sign = -1;
            for (int i = 0; i < 4; ++i)
                mixed[i] = c.accum[i] + under[i] * rest * sign;
            // Normalizing also absorbs weights that sum to more than 1, so rotations skip the
            // division used below.
            Quaternion q = Quaternion::Normalize({mixed[0], mixed[1], mixed[2], mixed[3]});
            if (!baseLayer) {
                Quaternion below{c.value[0], c.value[1], c.value[2], c.value[3]};
                q = Quaternion::Lerp(below, q, layerWeight);
            }
            Store4(c.value, q);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            mixed[i] = c.accum[i] + under[i] * rest;
            // Summed weights above 1 become an average: samples 2 and 6 at weight 1 each add up to
            // 8, and 8 / 2 = 4.
            if (c.weight > 1) mixed[i] /= c.weight;
            // With 10 from below, a mixed value of 20 and a layerWeight of 0.25, the result is
            // 12.5.
            c.value[i] = baseLayer ? mixed[i] : c.value[i] + (mixed[i] - c.value[i]) * layerWeight;
        }
    }
}

void AnimationChannels::Apply(bool touchedOnly) {
    for (Channel& c : channels_) {
        if (touchedOnly && !c.touched) continue;
        if (c.kind == Kind::Parameter) continue;
        Transform* t = c.transform.get();
        // This also skips component channels, which keep the transform of the object their
        // component sits on.
        if (!t) continue;
        switch (c.kind) {
            // Unchanged values are not rewritten, so a still pose does not mark caches stale.
            case Kind::Position: {
                const Vector3 p = t->localPosition();
                if (Differs(p.x, p.y, p.z, 0, c.value, 3))
                    t->SetLocalPosition({c.value[0], c.value[1], c.value[2]});
                break;
            }
            case Kind::Rotation: {
                const Quaternion q = t->localRotation();
                if (Differs(q.x, q.y, q.z, q.w, c.value, 4))
                    t->SetLocalRotation({c.value[0], c.value[1], c.value[2], c.value[3]});
                break;
            }
            case Kind::Scale: {
                const Vector3 s = t->localScale();
                if (Differs(s.x, s.y, s.z, 0, c.value, 3))
                    t->SetLocalScale({c.value[0], c.value[1], c.value[2]});
                break;
            }
            case Kind::Active:
                // Blending can leave a fraction, so the flag switches at one half: 0.5 is on, 0.4
                // is off.
                t->gameObject()->SetActive(c.value[0] >= 0.5f);
                break;
            case Kind::ComponentFloat:
                // target is a raw pointer, so the component reference is checked before it is
                // used.
                if (c.component.get()) c.target->SetAnimatedProperty(c.id, c.value[0]);
                break;
            case Kind::Parameter:
                break;
        }
    }
}

}  // namespace engine
