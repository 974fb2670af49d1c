/*
 * Reads and changes the clock of whichever world is current at the time of the call. The setters
 * check their input first, and a refused value leaves the clock as it was.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace engine {

float Time::deltaTime() {
    return World::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::Current().clock().fixedDeltaTime;
}
float Time::time() {
    // The clock keeps a double; the float returned loses fine steps as the time grows.
    return static_cast<float>(World::Current().clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(World::Current().clock().unscaledTime);
}
float Time::timeScale() {
    return World::Current().clock().timeScale;
}
std::uint64_t Time::frameCount() {
    return World::Current().clock().frameCount;
}
float Time::maximumDeltaTime() {
    return World::Current().clock().maximumDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0001f) {
        Log("Time: refused physics step length " + std::to_string(seconds));
        return;
    }
    World::Current().clock().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // NaN fails both comparisons in the clamp below and would be stored, so it is refused here.
    // Finite values are clamped: -1 becomes 0 and 250 becomes 100.
    if (!std::isfinite(scale)) {
        Log("Time: refused a non-finite time scale");
        return;
    }
    World::Current().clock().timeScale = scale < 0 ? 0 : (scale > 100 ? 100 : scale);
}

}  // namespace engine
