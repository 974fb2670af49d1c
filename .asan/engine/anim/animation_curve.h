#pragma once
// One keyframed channel of a clip: sorted key times and, per key, 1 (float, active flag),
// 3 (position, scale, Euler angles) or 4 (quaternion) values. Sampling never allocates.
#include <string>
#include <vector>

namespace engine {

enum class CurveProperty {
    LocalPosition,
    LocalRotation,     // quaternion keys
    LocalEulerAngles,  // Euler keys in degrees; may exceed 360 so a clip can spin a full turn
    LocalScale,
    Active,          // the target object's active flag: on when the value is 0.5 or more
    Float,           // an animator float parameter of this name (IK weights and the like)
    ComponentFloat,  // a named float of a component implementing AnimatedPropertyTarget
};

enum class Interpolation {
    Linear,
    Smooth,    // Catmull-Rom through the keys (eased slerp for quaternions)
    Constant,  // holds each key until the next one
};

int CurveStride(CurveProperty property);

struct AnimationCurve {
    std::string path;  // target transform, relative to the animated object ("" = itself)
    CurveProperty property = CurveProperty::LocalPosition;
    std::string propertyName;  // Float and ComponentFloat curves only
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;   // ascending
    std::vector<float> values;  // times.size() * CurveStride(property)

    int stride() const { return CurveStride(property); }
    float lastTime() const { return times.empty() ? 0.0f : times.back(); }
    // Writes stride() values for clip time t (clamped to the first and last key).
    void Sample(float t, float* out) const;
    // Sample of a LocalEulerAngles curve as a quaternion (x, y, z, w). Held poses sample the
    // same angles frame after frame; their rotation is remembered instead of rebuilt.
    void SampleEulerRotation(float t, float* out) const;

  private:
    struct EulerMemo {
        float euler[3] = {0, 0, 0};
        float rotation[4] = {0, 0, 0, 1};
        bool valid = false;
    };
    mutable EulerMemo eulerMemo_;
};

}  // namespace engine
