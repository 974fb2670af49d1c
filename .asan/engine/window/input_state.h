#pragma once
// The input of one frame. Producers (the window's event pump, or a test) queue events at any
// time; BeginFrame() applies everything queued, in order, as this frame's input. Queries then
// answer for the whole frame: GetKeyDown is true in the frame a key went down (even if it also
// came up again in that frame), GetKey while it is held.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/window/key_code.h"
#include "engine/window/pointer_event.h"

namespace engine {

// A key or gamepad button changing state, as applied this frame, in order.
struct InputEdge {
    bool isKey = true;  // else a gamepad button
    std::uint8_t code = 0;
    bool down = false;
    KeyCode key() const { return static_cast<KeyCode>(code); }
    GamepadButton button() const { return static_cast<GamepadButton>(code); }
};

// One device event as it was queued (key, gamepad button or pointer), in queue order; what a
// recorded run keeps to replay the frame's input exactly.
struct QueuedInput {
    enum class Kind : std::uint8_t { Key, Button, Pointer } kind = Kind::Key;
    std::uint8_t code = 0;
    bool down = false;
    PointerEvent pointer;  // for pointers: id, phase, position and isTouch as queued
};

class InputState {
  public:
    InputState();

    // Producer side. Repeated downs of a held key and ups of a released one are ignored.
    void QueueKey(KeyCode key, bool down);
    void QueueButton(GamepadButton button, bool down);
    // `delta` and `pressed` are filled in when applied.
    void QueuePointer(int pointerId, PointerPhase phase, Vector2 position, bool isTouch);
    // Typed text (UTF-8), as the platform composes it from key presses.
    void QueueText(std::string_view utf8);
    // Everything held goes up and every pressed pointer is cancelled (focus lost).
    void ReleaseAll();

    // Whether someone (a focused text field) wants typed text; the window layer turns the
    // platform's text input (and on-screen keyboard) on and off to match.
    void SetTextInputWanted(bool wanted) { textWanted_ = wanted; }
    bool textInputWanted() const { return textWanted_; }

    // Applies the queue as this frame's input.
    void BeginFrame();
    // Forgets all state and anything queued.
    void Reset();

    bool GetKey(KeyCode key) const { return Flag(keys_, key, kHeld); }
    bool GetKeyDown(KeyCode key) const { return Flag(keys_, key, kWentDown); }
    bool GetKeyUp(KeyCode key) const { return Flag(keys_, key, kWentUp); }
    bool GetButton(GamepadButton b) const { return Flag(buttons_, b, kHeld); }
    bool GetButtonDown(GamepadButton b) const { return Flag(buttons_, b, kWentDown); }
    bool GetButtonUp(GamepadButton b) const { return Flag(buttons_, b, kWentUp); }
    const std::vector<InputEdge>& edges() const { return edges_; }
    // Every event applied this frame, as queued (repeats included), until the next BeginFrame.
    const std::vector<QueuedInput>& appliedEvents() const { return applying_; }
    // Text typed this frame (UTF-8, empty when none).
    const std::string& text() const { return text_; }

    // This frame's pointer events, in order.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    Vector2 mousePosition() const { return mousePosition_; }
    // 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Fingers down after this frame's events, in the order they touched.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const PointerEvent& touch(int index) const {
        return touches_.at(static_cast<std::size_t>(index));
    }

  private:
    enum : std::uint8_t { kHeld = 1, kWentDown = 2, kWentUp = 4 };
    using Queued = QueuedInput;
    template <class Array, class Code>
    static bool Flag(const Array& a, Code c, std::uint8_t bit) {
        const auto i = static_cast<std::size_t>(c);
        return i < a.size() && (a[i] & bit) != 0;
    }
    static void Apply(std::uint8_t& state, bool down);
    void ApplyPointer(PointerEvent e);
    static int MouseIndex(int pointerId) { return -pointerId - 1; }  // -1 -> 0 ...

    std::vector<Queued> queue_;
    std::vector<Queued> applying_;  // swapped with queue_ each frame
    std::array<std::uint8_t, kKeyCount> keys_{};
    std::array<std::uint8_t, kGamepadButtonCount> buttons_{};
    std::array<std::uint8_t, 3> mouse_{};
    Vector2 mousePosition_;
    std::vector<InputEdge> edges_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<PointerEvent> touches_;
    std::string queuedText_;  // typed since the last BeginFrame
    std::string text_;
    bool textWanted_ = false;
};

}  // namespace engine
