#pragma once
// A picture or a plain colour filling its rect: whole, sliced (borders kept, the centre
// stretched, for panels of any size) or filled (a progress bar or a radial gauge showing
// `fillAmount` of itself). (UiImage, because engine::Image is a read-back frame.)
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class UiImage : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Sprite> sprite;  // none: plain `color`
    Type type = Type::Simple;
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's aspect inside the rect
    bool fillCenter = true;       // Sliced: draw the middle part
    float pixelsPerUnitMultiplier = 1;  // Sliced: canvas units per border pixel = 1 / this
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    float fillAmount = 1;       // 0..1 (clamped when drawn)

    // Size the rect to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiDrawList& out, const UiRect& rect) override;

  private:
    UiRect FittedRect(const UiRect& rect) const;
    void PopulateSliced(UiDrawList& out, const UiRect& rect, Color color);
    void PopulateFilled(UiDrawList& out, const UiRect& rect, Color color);
    void PopulateRadial(UiDrawList& out, const UiRect& rect, Color color, float amount);
};

}  // namespace engine
