#pragma once
// Drives a world's interface the way a player would, for tests and headless runs: presses,
// releases and clicks on widgets by name or path, taps and drags at screen points, typing.
// Every call goes through the same dispatch as real pointers, so covered or hidden widgets
// cannot be reached. The by-name calls throw std::runtime_error when no reachable widget has
// the name, so a test fails with the name in its message.
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/ui/ui_key.h"

namespace engine {

class GameObject;
class UiSystem;
class World;

class UiTestDriver {
  public:
    explicit UiTestDriver(World& world);

    UiSystem& ui() const { return *ui_; }

    void Press(std::string_view nameOrPath);
    void Release(std::string_view nameOrPath);
    void Click(std::string_view nameOrPath);

    // A finger (pointer id) at a screen point, pixels from the bottom-left.
    void Down(int pointerId, Vector2 screenPos);
    void Move(int pointerId, Vector2 screenPos);
    void Up(int pointerId, Vector2 screenPos);
    void Tap(Vector2 screenPos, int pointerId = 0);
    // Down at `from`, moves in `steps` even steps to `to`, up there.
    void Drag(Vector2 from, Vector2 to, int steps = 8, int pointerId = 0);

    void Type(std::string_view utf8);
    void Key(UiKey key);

    // The centre of a widget on the screen; throws when it is not under a canvas.
    Vector2 CentreOf(std::string_view nameOrPath) const;
    GameObject* Find(std::string_view nameOrPath) const;

  private:
    UiSystem* ui_;
};

}  // namespace engine
