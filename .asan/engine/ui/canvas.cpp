/*
 * Converts between screen pixels and canvas units, and keeps the canvas registered with its
 * world's UiSystem while enabled. Both scale() and size() read the current screen size and go
 * through ScaleFor(), so they agree for the same screen. Nothing is cached, so changed settings
 * count at the next call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
std::uint64_t g_enableCounter = 0;
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    float s = scaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0) {
        const float rw = static_cast<float>(screenWidth) / referenceResolution.x;
        const float rh = static_cast<float>(screenHeight) / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                s = std::min(rw, rh);
                break;
            case ScreenMatchMode::Shrink:
                s = std::max(rw, rh);
                break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blending in log space treats doubling and halving alike.
                const float m = Mathf::Clamp01(matchWidthOrHeight);
                // With ratios 2 and 0.5 and m = 0.5, the logs 1 and -1 blend to 0, giving scale 1.
                s = std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), m));
                break;
            }
        }
    }
    // Zero, tiny, infinite and NaN scales become 1, so size() never divides by zero.
    return s > 1e-4f && std::isfinite(s) ? s : 1.0f;
}

float Canvas::scale() const {
    int w = 0, h = 0;
    UiSystem::ScreenSize(gameObject()->world(), w, h);
    return ScaleFor(w, h);
}

Vector2 Canvas::size() const {
    int w = 0, h = 0;
    UiSystem::ScreenSize(gameObject()->world(), w, h);
    const float s = ScaleFor(w, h);
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    // Counts up across all worlds; enabling again takes a new, higher number.
    enableOrder_ = ++g_enableCounter;
    UiSystem::Of(gameObject()->world()).Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find(gameObject()->world())) ui->Unregister(this);
}

}  // namespace engine
