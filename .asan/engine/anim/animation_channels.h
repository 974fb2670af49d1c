#pragma once
// The values an animating component writes: one channel per (target, property), shared by
// every clip that animates it. Each evaluation accumulates weighted clip samples layer by
// layer, then writes the result once. Binding allocates; evaluating does not.
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class AnimatedPropertyTarget;
class Component;

class AnimationChannels {
  public:
    enum class Kind { Position, Rotation, Scale, Active, Parameter, ComponentFloat };

    struct Channel {
        Kind kind = Kind::Position;
        Ref<Transform> transform;  // transform channels and Active (its object)
        Ref<Component> component;  // ComponentFloat: the owner of `target`
        AnimatedPropertyTarget* target = nullptr;
        int id = -1;                       // ComponentFloat property id or parameter index
        float defaults[4] = {0, 0, 0, 1};  // the value when bound: written where no clip plays
        float value[4] = {0, 0, 0, 1};     // result of the latest evaluation
        float accum[4] = {0, 0, 0, 0};     // current layer's weighted sum
        float weight = 0;                  // current layer's summed weight
        bool touched = false;              // some clip wrote it in this evaluation
    };

    void Clear() { channels_.clear(); }
    // The channel of a curve's target below `root` (found or added), or -1 when the target or
    // property does not exist. Parameter channels need the owner's parameter index.
    int Bind(Transform& root, const AnimationCurve& curve, int parameterIndex = -1,
             float parameterDefault = 0);
    // A transform channel bound directly (humanoid bones that IK moves must be rewritten each
    // frame from the animated pose).
    int BindTransform(Transform& t, Kind kind);

    // Evaluation: BeginPose, then per layer BeginLayer / Accumulate... / EndLayer, then Apply.
    void BeginPose();
    void BeginLayer();
    void Accumulate(int channel, const AnimationCurve& curve, float clipTime, float weight);
    // Base layer: what the layer's clips leave unweighted falls back to the bound defaults.
    // Higher layers blend over the layers below with `layerWeight`.
    void EndLayer(bool baseLayer, float layerWeight);
    // Writes the values to their targets (Parameter channels are left to the owner). With
    // touchedOnly, channels no clip wrote this evaluation are left alone.
    void Apply(bool touchedOnly);

    const std::vector<Channel>& channels() const { return channels_; }
    std::size_t size() const { return channels_.size(); }

  private:
    int Find(Kind kind, const Object* target, int id) const;
    static void ReadCurrent(Channel& c);

    std::vector<Channel> channels_;
};

}  // namespace engine
