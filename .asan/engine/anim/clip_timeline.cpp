/*
 * Folds unwrapped playback seconds into a clip by its wrap mode; a clip without length gives 0.
 */
#include "engine/anim/clip_timeline.h"

#include "engine/math/mathf.h"

namespace engine {

float WrapClipTime(double t, float length, WrapMode mode) {
    if (length <= 0) return 0;
    const double L = length;
    switch (mode) {
        case WrapMode::Loop: {
            // floor rather than fmod keeps negative times in range: t = -0.5 with L = 2 gives 1.5.
            double r = t - std::floor(t / L) * L;
            return static_cast<float>(std::clamp(r, 0.0, L));
        }
        case WrapMode::PingPong: {
            double r = t - std::floor(t / (2 * L)) * (2 * L);
            // With L = 2 and t = 3, r is 3 and the result is 2 - |3 - 2| = 1, on the way back.
            return static_cast<float>(std::clamp(L - std::fabs(r - L), 0.0, L));
        }
        default:
            return static_cast<float>(std::clamp(t, 0.0, L));
    }
}

}  // namespace engine
