#pragma once
// Ready-made widgets with the game's default look, built as small object trees (the way a
// designer would assemble them): each function makes the objects under `parent`, sets sizes
// and colours, wires the parts together and returns the main component. Place them with their
// RectTransform afterwards.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_sprites.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class EventTrigger;
class GameObject;
class UiImage;
class InputField;
class RectTransform;
class Slider;
class Toggle;
class Transform;

namespace ui_factory {

struct Theme {
    Color panel{0.09f, 0.11f, 0.15f, 0.92f};
    Color button{0.95f, 0.56f, 0.13f, 1};
    Color buttonText = Color::white();
    Color accent{0.22f, 0.62f, 0.95f, 1};
    Color track{0.25f, 0.27f, 0.32f, 1};
    Color field{0.96f, 0.96f, 0.97f, 1};
    Color fieldText{0.1f, 0.1f, 0.12f, 1};
    Color placeholder{0.45f, 0.46f, 0.5f, 1};
    int fontSize = 28;
    int radius = 14;
};
// The look used by the functions below; change it before building to restyle.
Theme& theme();

// An object with a RectTransform (100x100 at the parent's centre).
GameObject* CreateObject(const std::string& name, Transform* parent);
RectTransform* RectOf(const GameObject* object);
// A root canvas in the current world.
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
UiImage* CreateImage(Transform* parent, const std::string& name, Color color,
                     std::shared_ptr<Sprite> sprite = nullptr);
// A sliced rounded rectangle.
UiImage* CreatePanel(Transform* parent, const std::string& name, Color color, int radius = 0);
Text* CreateText(Transform* parent, const std::string& name, const std::string& text,
                 int fontSize = 0, Color color = Color::white(),
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a centred label (child "Text").
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label);
// A round hold-to-use control with an icon (child "Icon"), reporting presses and releases.
EventTrigger* CreateHoldButton(Transform* parent, const std::string& name, UiIcon icon,
                               Color color);
// A horizontal slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* CreateSlider(Transform* parent, const std::string& name, float minValue = 0,
                     float maxValue = 1, bool wholeNumbers = false);
// A checkbox ("Background/Checkmark") with a label ("Label") to its right.
Toggle* CreateToggle(Transform* parent, const std::string& name, const std::string& label);
// A text field: "Placeholder" and "Text" children.
InputField* CreateInputField(Transform* parent, const std::string& name,
                             const std::string& placeholder);
// A drop-down list: "Image" (the option's picture), "Label" and "Arrow" children.
Dropdown* CreateDropdown(Transform* parent, const std::string& name);

}  // namespace ui_factory
}  // namespace engine
