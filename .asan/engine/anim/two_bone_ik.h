#pragma once
// Analytic two-bone IK (thigh-shin-foot, upper arm-forearm-hand): the middle joint bends in
// the plane of the root, the target and a bend direction (where the knee or elbow should
// point). A target out of reach straightens the chain towards it; one too close folds it as far
// as the bone lengths allow.
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace engine {

class TwoBoneIK {
  public:
    struct Pose {
        Vector3 middle;
        Vector3 end;
        bool reached = false;  // the end lies on the target
    };

    // Joint positions for a chain rooted at `root` with the given bone lengths.
    static Pose Solve(Vector3 root, float upperLength, float lowerLength, Vector3 target,
                      Vector3 bendDirection);

    // Rotates `upper` and `middle` (world rotations; `end` keeps its local rotation) so the end
    // joint lands on the solved pose. The bend plane is carried with the upper bone, so a bend
    // direction on the other side turns the whole limb about its axis rather than
    // hyper-extending the joint. Returns false when nothing could be done (zero-length bones,
    // target on the root).
    static bool Apply(Transform& upper, Transform& middle, Transform& end, Vector3 target,
                      Vector3 bendDirection);
    // The same with the joints' current world positions already known (world positions are
    // composed up the hierarchy on each read, so callers that have them pass them on). The end
    // joint is only a position here: it follows its parent.
    static bool Apply(Transform& upper, Transform& middle, Vector3 upperPosition,
                      Vector3 middlePosition, Vector3 endPosition, Vector3 target,
                      Vector3 bendDirection);
};

}  // namespace engine
