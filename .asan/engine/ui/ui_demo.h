#pragma once
// A screen with one of every widget, laid out for 1280x720 and anchored so it reads at any
// landscape size: the in-level controls (lean, brake, accelerate, nitro with its radial gauge,
// jump, pause), a settings-style panel (sliders, toggle, text field, drop-down list with
// flags, buttons active and locked, progress bar) and text samples. Used to look at the
// interface and by the interface tests.
#include "engine/math/color.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class EventTrigger;
class UiImage;
class InputField;
class Slider;
class Text;
class Toggle;

struct UiDemo {
    Canvas* canvas = nullptr;
    EventTrigger* accelerate = nullptr;
    EventTrigger* brake = nullptr;
    EventTrigger* left = nullptr;
    EventTrigger* right = nullptr;
    Button* nitro = nullptr;  // "N2O"
    Button* jump = nullptr;
    Button* pause = nullptr;
    UiImage* gauge = nullptr;  // radial fill
    Slider* sound = nullptr;
    Slider* music = nullptr;  // whole numbers 0..100
    Toggle* vibration = nullptr;
    InputField* name = nullptr;
    Dropdown* country = nullptr;
    Button* ok = nullptr;
    Button* locked = nullptr;  // not interactable
    UiImage* progress = nullptr;
    Text* status = nullptr;  // reports what the controls do
};

// Builds the demo in the current world.
UiDemo BuildUiDemo();

}  // namespace engine
