#pragma once
// What widgets draw into during the interface pass: triangles in a node's own space, mapped
// to screen pixels by the current transform and faded by the current group opacity, appended
// to the frame's overlay. Textures used in a frame are kept alive until the next pass, because
// the overlay is drawn after the frame's destructions and scene loads.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/overlay_list.h"
#include "engine/render/texture2d.h"
#include "engine/ui/affine2.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct UiVertex {
    Vector2 position;  // node space
    Vector2 uv;
};

class UiDrawList {
  public:
    // Starts a pass into `out` (null: measure only, nothing is kept).
    void Begin(OverlayList* out);
    void End();

    void SetTransform(const Affine2& m) { m_ = m; }
    const Affine2& transform() const { return m_; }
    void SetAlpha(float a) { alpha_ = a; }
    float alpha() const { return alpha_; }
    // Screen pixels per node unit (for text rasterized at screen resolution).
    float pixelScale() const;
    // Seconds of real time, for blinking carets.
    void SetTime(double t) { time_ = t; }
    double time() const { return time_; }

    void AddQuad(const UiRect& r, Color color, const Texture2D* texture = nullptr,
                 Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, Color color,
                     const Texture2D* texture);
    // Keeps `texture` alive until the next pass.
    void Keep(const std::shared_ptr<Texture2D>& texture);

    std::size_t keptCount() const { return keep_.size(); }

  private:
    OverlayList* out_ = nullptr;
    Affine2 m_;
    float alpha_ = 1;
    double time_ = 0;
    std::vector<std::shared_ptr<Texture2D>> keep_;
};

}  // namespace engine
