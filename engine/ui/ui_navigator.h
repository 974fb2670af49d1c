#pragma once
// Keyboard and gamepad focus for a screen of buttons, so every button a finger can touch is
// also reachable without one. The arrow keys (or W A S D), the pad's d-pad and left stick move
// a visible focus frame to the nearest button in that direction; Return, Space or the pad's A
// press the focused button exactly as a finger would (down and up on its centre); Escape, the
// pad's B or Back fire `onCancel`. Buttons covered by another widget (behind a pop-up),
// hidden or not interactable cannot take the focus.
//
// The frame appears with the first navigation key and hides again when a pointer is used, so
// mouse and touch players never see it. When the focused button goes away (a view changes)
// the focus moves to the first reachable preferred button, or else the first one in drawing
// order of the topmost canvas.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button;
class RectTransform;
class UiImage;

class UiNavigator : public Behaviour {
  public:
    UiEvent<> onCancel;
    Color frameColor{1.0f, 0.92f, 0.3f, 1};
    float framePadding = 8;  // canvas units around the focused button

    // The buttons to focus first when nothing has the focus, best first: the first of them
    // that can take the focus wins (a screen's main button, the next level to play).
    std::vector<Ref<Button>> preferred;

    Button* focused() const;
    bool frameVisible() const { return frameVisible_; }

    // The moves the keys make, for scripts and tests too.
    // Moves the focus towards `direction` (screen axes, +y up); focuses the starting button
    // when nothing has the focus. False when the focus did not change.
    bool Move(Vector2 direction);
    // Presses and releases the focused button; false when nothing is focused.
    bool Submit();
    void Cancel() { onCancel.Invoke(); }
    // Focuses `button` when it can take the focus; false otherwise.
    bool Focus(Button* button);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Collect();
    bool CanFocus(Button* button) const;
    bool Centre(const Button* button, Vector2& out) const;
    Button* Starting();
    void PlaceFrame();
    void EnsureFrame();

    Ref<Button> focus_;
    Ref<GameObject> frame_;
    Ref<RectTransform> frameRect_;
    Ref<UiImage> frameImage_;
    bool frameVisible_ = false;
    std::vector<Button*> candidates_;  // reused between key presses
    float pulse_ = 0;
};

}  // namespace engine
