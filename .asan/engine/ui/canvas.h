#pragma once
// A screen-space interface root drawn over every camera. Its children are laid out in canvas
// units that are scaled to the screen: with the default settings the reference resolution of
// 1280x720 is expanded to the screen's aspect, so the canvas is at least 1280 wide and 720
// high and every widget laid out for the reference stays on screen at any landscape aspect.
// Canvases draw in ascending sortingOrder (ties in the order they were enabled); within one,
// children draw after their parent and later siblings on top of earlier ones.
//
// The scaling settings live here rather than in a separate scaler component.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas final : public Behaviour {
  public:
    enum class ScaleMode {
        ConstantPixelSize,   // one canvas unit is `scaleFactor` pixels
        ScaleWithScreenSize  // scaled from `referenceResolution`
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blend of width and height ratios by `matchWidthOrHeight`
        Expand,              // the smaller ratio: the reference rect always fits
        Shrink               // the larger ratio: the reference rect always covers
    };

    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // ConstantPixelSize only

    // Pixels per canvas unit on a screen of the given size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // For the current screen of this canvas's world.
    float scale() const;
    Vector2 size() const;  // canvas units
    // False for a canvas nested under another: it lays out as an ordinary child.
    bool isRootCanvas() const;

    std::uint64_t enableOrder() const { return enableOrder_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
