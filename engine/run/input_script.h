#pragma once
// Scripted input for headless runs (`--input FILE`): a list of timed actions on named widgets
// that a player applies as their time comes, through the same entry points as the key bindings
// and fingers, so a scripted run drives the game exactly as a player would.
//
// One action per line: a time in seconds of real (unscaled) time since the run began, an
// action and its argument. Blank lines and lines starting with '#' are ignored.
//
//   1.0  down accelerate        press and hold the widget named "accelerate"
//   3.5  up accelerate          release it
//   4.0  click N2O              press and release (a button clicks)
//   4.2  click Panel/Play       a widget by path: "Play" under an object named "Panel"
//   5.0  text "Rider 1"         type text into the focused field (quotes optional)
//   5.5  key return             an editing key, pressed and released (see below)
//   5.6  key space down         a key held down (and "up" to release it)
//   6.0  tap 640 360            a finger at screen pixels from the bottom-left
//   6.5  pointer down 2 100 80  finger 2 goes down (also "move" and "up")
//
// Widget names are the rest of the line, so they may contain spaces. Actions due in the same
// frame are applied in time order, ties in file order. Keys go to the key handler. The default
// one gives the editing keys (backspace, delete, left, right, home, end, return, escape) to a
// focused text field, and queues every other key (by its KeyCode name: Space, W, RightArrow)
// into the world's InputSystem, whose binding table turns it into a control; without an input
// system such a key is reported as unbound.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/math/vector2.h"

namespace engine {

class World;

struct InputAction {
    enum class Kind { Down, Up, Click, Text, Key, PointerDown, PointerMove, PointerUp, Tap };
    enum class KeyMode { PressAndRelease, Down, Up };

    double time = 0;
    Kind kind = Kind::Click;
    std::string argument;  // widget name or path, text, or key name
    KeyMode keyMode = KeyMode::PressAndRelease;
    int pointerId = 0;
    Vector2 position;
    int line = 0;
};

// A malformed script; what() reads "<source>:<line>: <problem>".
class InputScriptError : public std::runtime_error {
  public:
    InputScriptError(const std::string& source, int line, const std::string& problem);
    int line() const { return line_; }

  private:
    int line_;
};

class InputScript {
  public:
    // Throws InputScriptError for the first malformed line.
    static InputScript Parse(std::string_view text, const std::string& source = "input");
    // Throws InputScriptError (line 0) when the file cannot be read.
    static InputScript Load(const std::string& path);

    const std::vector<InputAction>& actions() const { return actions_; }

  private:
    std::vector<InputAction> actions_;
};

// Applies a script's actions at the start of each frame (register it with the world before
// the first frame). Actions whose widget cannot be reached are logged with their line and
// skipped, as a player's tap on nothing would be.
class InputScriptPlayer final : public Subsystem {
  public:
    using KeyHandler = std::function<void(std::string_view key, bool down)>;

    InputScriptPlayer(World& world, InputScript script);

    // Replaces the default key handling.
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    // Hears every action as it is applied (a recording of the run keeps them).
    using ActionObserver = std::function<void(const InputAction&)>;
    void SetActionObserver(ActionObserver observer) { observer_ = std::move(observer); }
    // Applies one action now, as if its time had come (a replay applies recorded ones).
    void Apply(const InputAction& a);

    // Plays the whole script again every `period` seconds after it began, for ever (a soak of
    // the same ride lap after lap without a script that long). Zero plays it once.
    void SetRepeat(double period) { period_ = period > 0 ? period : 0; }

    void BeginFrame() override;

    bool finished() const { return period_ == 0 && next_ >= actions_.size(); }
    std::size_t appliedCount() const { return next_; }
    int failureCount() const { return failures_; }

  private:
    void Fail(const InputAction& a, const std::string& problem);
    void DefaultKey(const InputAction& a, bool down);

    World* world_;
    std::vector<InputAction> actions_;
    std::size_t next_ = 0;
    double period_ = 0;
    double offset_ = 0;  // the start of the current lap of a repeated script
    int failures_ = 0;
    KeyHandler keyHandler_;
    ActionObserver observer_;
};

}  // namespace engine
