/*
 * Builds clips in code. Each curve builder claims the slot for its path, property and name, then
 * stores its keys sorted by time in flat arrays that sampling can search. A repeated curve
 * replaces the earlier one, while events accumulate in time order. Builders return the clip itself
 * so that calls can be chained.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

// Default would refer back to the clip for an answer, so a clip constructed with it gets Once.
AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)),
      wrapMode_(wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode) {}

// An explicit length wins, even 0. Otherwise it is worked out afresh on each call, and events
// count too: keys up to 1 and an event at 1.5 give 1.5. A clip with no curves or events has length
// 0.
float AnimationClip::length() const {
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& c : curves_)
        end = std::max(end, c.lastTime());
    for (const auto& e : events_)
        end = std::max(end, e.time);
    return end;
}

// Returns an emptied curve ready for new keys. The reference points into curves_, so it must not
// be kept across another builder call, which may reallocate the vector.
AnimationCurve& AnimationClip::CurveFor(std::string path, CurveProperty property,
                                        std::string name) {
    // Euler and quaternion keys drive the same rotation; the later one wins.
    auto sameChannel = [&](const AnimationCurve& c) {
        auto rot = [](CurveProperty p) {
            return p == CurveProperty::LocalRotation || p == CurveProperty::LocalEulerAngles;
        };
        bool sameProperty = c.property == property || (rot(c.property) && rot(property));
        return sameProperty && c.path == path && c.propertyName == name;
    };
    auto it = std::find_if(curves_.begin(), curves_.end(), sameChannel);
    if (it == curves_.end()) {
        curves_.emplace_back();
        // emplace_back can invalidate the old iterator, so it is taken again.
        it = curves_.end() - 1;
    }
    *it = AnimationCurve{};
    // The search lambda reads path and name by reference, so they may be moved from only once the
    // search is over.
    it->path = std::move(path);
    it->property = property;
    it->propertyName = std::move(name);
    return *it;
}

namespace {

// Sorts keys by time (stable, so equal times keep their order) and stores them flat.
template <class Key, class Write>
void StoreKeys(AnimationCurve& curve, std::vector<Key> keys, Write write) {
    // keys is a copy, so the caller's order is untouched. Order among equal times matters: with
    // keys at 0, 1, 1 and 2, sampling approaches the first key at 1 and continues from the second,
    // which makes a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    const int s = curve.stride();
    curve.times.reserve(keys.size());
    // Key i starts at float i * s, so with a stride of 3 key 2 occupies floats 6 to 8. The resize
    // has to precede the loop, which writes through raw pointers.
    curve.values.resize(keys.size() * static_cast<std::size_t>(s));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        curve.times.push_back(keys[i].time);
        write(keys[i], curve.values.data() + i * static_cast<std::size_t>(s));
    }
}

}  // namespace

// property must be one with a stride of 3, because the writer fills three floats per key.
AnimationClip& AnimationClip::SetVector3Curve(std::string path, CurveProperty property,
                                              const std::vector<Vector3Key>& keys,
                                              Interpolation interp) {
    AnimationCurve& c = CurveFor(std::move(path), property, {});
    c.interpolation = interp;
    StoreKeys(c, keys, [](const Vector3Key& k, float* out) {
        out[0] = k.value.x, out[1] = k.value.y, out[2] = k.value.z;
    });
    return *this;
}

// Serves the properties that store one float per key. The name tells apart several curves on one
// path.
AnimationClip& AnimationClip::SetFloatCurve(std::string path, CurveProperty property,
                                            std::string name, const std::vector<FloatKey>& keys,
                                            Interpolation interp) {
    AnimationCurve& c = CurveFor(std::move(path), property, std::move(name));
    // An on/off flag has no in-between.
    c.interpolation = property == CurveProperty::Active ? Interpolation::Constant : interp;
    StoreKeys(c, keys, [](const FloatKey& k, float* out) { out[0] = k.value; });
    return *this;
}

AnimationClip& AnimationClip::SetLocalPosition(std::string path,
                                               std::initializer_list<Vector3Key> keys,
                                               Interpolation interp) {
    return SetVector3Curve(std::move(path), CurveProperty::LocalPosition, keys, interp);
}

AnimationClip& AnimationClip::SetLocalScale(std::string path,
                                            std::initializer_list<Vector3Key> keys,
                                            Interpolation interp) {
    return SetVector3Curve(std::move(path), CurveProperty::LocalScale, keys, interp);
}

// Keys stay as angles and become a quaternion only when sampled, so interpolation follows the
// angles instead of the arc that SetLocalRotation's keys take.
AnimationClip& AnimationClip::SetLocalEulerAngles(std::string path,
                                                  std::initializer_list<Vector3Key> keys,
                                                  Interpolation interp) {
    return SetVector3Curve(std::move(path), CurveProperty::LocalEulerAngles, keys, interp);
}

AnimationClip& AnimationClip::SetLocalRotation(std::string path,
                                               std::initializer_list<QuaternionKey> keys,
                                               Interpolation interp) {
    AnimationCurve& c = CurveFor(std::move(path), CurveProperty::LocalRotation, {});
    c.interpolation = interp;
    // Still in the given order despite the name; StoreKeys does the sorting.
    std::vector<QuaternionKey> sorted(keys);
    StoreKeys(c, sorted, [](const QuaternionKey& k, float* out) {
        // Keys are brought to unit length once here, so sampling can interpolate them without
        // doing it again.
        Quaternion q = k.value.normalized();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    });
    return *this;
}

AnimationClip& AnimationClip::SetActive(std::string path, std::initializer_list<FloatKey> keys) {
    return SetFloatCurve(std::move(path), CurveProperty::Active, {}, keys, Interpolation::Constant);
}

AnimationClip& AnimationClip::SetFloat(std::string name, std::initializer_list<FloatKey> keys,
                                       Interpolation interp) {
    // The path stays empty because a named float belongs to no child; binding goes by parameter
    // index instead.
    return SetFloatCurve({}, CurveProperty::Float, std::move(name), keys, interp);
}

AnimationClip& AnimationClip::SetComponentFloat(std::string path, std::string property,
                                                std::initializer_list<FloatKey> keys,
                                                Interpolation interp) {
    return SetFloatCurve(std::move(path), CurveProperty::ComponentFloat, std::move(property), keys,
                         interp);
}

// upper_bound places the event after those with the same time, so simultaneous events keep the
// order they were added in. Adding one at 2 to events at 1, 2 and 3 puts it third.
AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, std::move(event));
    return *this;
}

// Shorthand that leaves the event's float, int and string parameters at their defaults.
AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

}  // namespace engine
