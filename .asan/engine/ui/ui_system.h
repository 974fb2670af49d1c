#pragma once
// The world's interface service: the registry of enabled canvases, hit testing, the dispatch
// of pointer, text and key input to the widgets, and the interface's draw pass into the render
// system's overlay.
//
// Input arrives in three forms, each handled at once when called:
//   * pointers: HandlePointer({id, Down/Move/Up/Cancel, screen pixels from the bottom-left}),
//     one id per finger (and one for the mouse) — several pointers may hold several widgets;
//     the right and middle mouse buttons and moves of unpressed pointers are ignored;
//   * named controls: PressControl("accelerate") / ReleaseControl("accelerate") act exactly
//     like a finger put down on the centre of the widget of that name and lifted again (so a
//     press and release on a button clicks it); a widget covered by another, or hidden, cannot
//     be pressed this way, just as a finger could not reach it. Key and gamepad bindings, test
//     drivers and input scripts all come in here;
//   * text: HandleTextInput(utf8) and HandleKey(editing key) go to the focused text field;
//     wantsTextInput() tells the window layer when to ask the platform for text input (and
//     that key bindings should stand aside).
// When the world has an InputSystem, BeginFrame feeds it all in: the frame's pointer events,
// its control downs and ups (from the binding table), and while a text field has the focus the
// editing keys, with control downs held back so typing does not ride the bike. (When this
// subsystem was registered before the input system, that input arrives one frame later.)
// Layout and hit testing need no renderer; drawing happens only when a render system with a
// backend that wants draw lists is registered (or through Draw, for tests).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_key.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/pointer_event.h"

namespace engine {

class Canvas;
class GameObject;
class InputField;
class OverlayList;
class World;

class UiSystem final : public Subsystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The world's interface service, made and registered on first use.
    static UiSystem& Of(World& world);
    static UiSystem* Find(const World& world);
    // The screen the world's interface lays out for: a size set here, else the render
    // system's, else 1280x720.
    static void ScreenSize(const World& world, int& width, int& height);

    World& world() const { return *world_; }
    // Overrides the screen size (0, 0 follows the render system again).
    void SetScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // ---- pointers ----
    void HandlePointer(const PointerEvent& event);
    void HandlePointer(int pointerId, PointerPhase phase, Vector2 position);
    // Every held pointer and control is released without clicks (focus lost).
    void CancelAllPointers();
    bool IsPointerDown(int pointerId) const;
    // Pixels a pointer must move before a drag begins (sliders follow at once).
    float dragThreshold = 10;

    // ---- named controls ----
    // False when no reachable widget has that name (or path "Parent/Child"); pressing a held
    // control again does nothing.
    bool PressControl(std::string_view nameOrPath);
    // False when the control was not held.
    bool ReleaseControl(std::string_view nameOrPath);
    bool ClickControl(std::string_view nameOrPath);
    bool IsControlHeld(std::string_view nameOrPath) const;

    // ---- keyboard focus ----
    void HandleTextInput(std::string_view utf8);
    void HandleKey(UiKey key);
    bool wantsTextInput() const;
    InputField* focusedInputField() const;
    GameObject* selectedObject() const { return selected_.get(); }
    void SetSelectedObject(GameObject* object);

    // ---- queries ----
    // The object of the topmost graphic under a screen point that takes pointers, or null.
    GameObject* Raycast(Vector2 screenPos) const;
    // The topmost active object under a canvas with that name or path, or null.
    GameObject* FindWidget(std::string_view nameOrPath) const;
    // The screen-pixel centre of an object's rect. False when it is under no canvas.
    bool ScreenCenter(const GameObject& object, Vector2& out) const;

    // Whether BeginFrame takes the world's InputSystem's input (on by default).
    bool followInputSystem = true;
    void BeginFrame() override;

    // ---- drawing ----
    // Draws every canvas into `out` (appending).
    void Draw(OverlayList& out);
    void Render() override;

  private:
    // Lets the vertex effects on `object` change the vertices its graphic added from `first`.
    void ApplyVertexEffects(GameObject& object, OverlayList& out, std::size_t first);

    struct PointerState {
        int id = 0;
        bool down = false;
        Vector2 position, pressPosition;
        Ref<GameObject> press;  // took the press (down handler, or click handler)
        Ref<GameObject> drag;
        bool dragging = false;
        bool useDragThreshold = true;
    };
    struct Control {
        std::string name;
        PointerState state;
    };
    struct WalkState {
        float alpha = 1;
        bool blocksRaycasts = true;
    };

    void SortCanvases() const;
    template <class Visitor>
    void Walk(Visitor& visit) const;
    template <class Visitor>
    void Visit(GameObject& object, const UiNode& node, WalkState state, Visitor& visit) const;

    void PointerDown(PointerState& s, Vector2 pos);
    void PointerMove(PointerState& s, Vector2 pos);
    void PointerUp(PointerState& s, Vector2 pos, bool cancelled);
    PointerEventData MakeData(const PointerState& s, Vector2 pos) const;
    void Send(GameObject* target, unsigned kind, PointerEventData& data);
    PointerState* FindPointer(int id);
    // The topmost object of that name whose centre a finger could reach, with that centre.
    GameObject* FindReachable(std::string_view nameOrPath, Vector2& centre) const;

    World* world_;
    int overrideWidth_ = 0, overrideHeight_ = 0;
    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> sorted_;
    mutable std::vector<GameObject*> candidates_;
    // Deques: a handler may press another control while one is being dispatched.
    std::deque<PointerState> pointers_;
    std::deque<Control> controls_;
    mutable int walkDepth_ = 0;  // nested walks reuse the outer walk's canvas order
    Ref<GameObject> selected_;
    UiDrawList drawList_;
};

}  // namespace engine
