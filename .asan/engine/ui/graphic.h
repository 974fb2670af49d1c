#pragma once
// The base of everything an interface draws (images, texts). A graphic fills its object's rect;
// with raycastTarget it also takes part in hit testing, so touches on it go to the nearest
// pointer handler on its object or above. Disabling it hides it and lets touches through.
#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // A multiplier on `color` owned by the widget that drives this graphic (the pressed or
    // greyed look of a button, a toggle's checkmark), so scene code keeps `color` for itself.
    void SetCanvasColor(Color c) { canvasColor_ = c; }
    Color canvasColor() const { return canvasColor_; }
    Color drawColor() const { return color * canvasColor_; }

    // Appends this graphic's triangles; `rect` is the object's rect in node space.
    virtual void Populate(UiDrawList& out, const UiRect& rect) = 0;
    // Whether a point of node space hits this graphic (the whole rect by default).
    virtual bool HitTest(Vector2 point, const UiRect& rect) const { return rect.Contains(point); }

  protected:
    Graphic() = default;

  private:
    Color canvasColor_ = Color::white();
};

}  // namespace engine
