/*
 * Turns pointer, key and named-control input into widget callbacks, and draws the canvases. Hit
 * testing, name lookup and drawing share one tree walk in draw order, so the widget painted last
 * is also the one that gets hit. A press stores its targets in a PointerState, and later moves and
 * the release go to those stored targets, wherever the pointer is by then. BeginFrame pulls the
 * frame's events from the input system, and Render fills the overlay list. Widget callbacks such
 * as OnPointerDown run through the world's Guard.
 */
#include "engine/ui/ui_system.h"

#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/vertex_effect.h"
#include "engine/window/input_system.h"

namespace engine {
namespace {
// Interface systems made by Of(), one per world address; a dead world's entry is replaced by
// the next world at that address (which has none registered).
std::map<const World*, std::unique_ptr<UiSystem>>& Owned() {
    // The map holds the systems until a slot is replaced or the program ends, so the plain pointer
    // handed to AddSubsystem stays valid meanwhile.
    static std::map<const World*, std::unique_ptr<UiSystem>> owned;
    return owned;
}

// Named controls use pointer ids far from the platform's finger and mouse ids.
constexpr int kControlPointerBase = 1 << 24;

// Compares from the end of the path upwards: for "Menu/Play" the object must be named Play and its
// direct parent Menu. Ancestors above the first name are not looked at, so a path need only be a
// tail of the full one.
bool MatchesPath(const GameObject& object, std::string_view path) {
    const Transform* t = object.transform();
    while (!path.empty()) {
        // The path names more levels than the object has ancestors.
        if (!t) return false;
        const std::size_t slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (t->gameObject()->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        t = t->parent();
    }
    // Reached when the path is empty, which matches every object, or when it starts with a slash:
    // "/Play" is cut to an empty rest once Play has matched.
    return true;
}

// The nearest object from `from` upwards with an active handler for `kind`.
GameObject* FindHandler(GameObject* from, unsigned kind) {
    // The climb starts at `from` itself, and a null `from` finds nothing. A handler that is
    // disabled or does not want `kind` is passed over, so an ancestor can still take the event.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && (h->handledEvents() & kind) && h->isActiveAndEnabled())
                return o;
    }
    return nullptr;
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(&world) {
    candidates_.reserve(16);  // widgets sharing a name: a scripted press looks them up in a frame
}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find(const World& world) {
    return world.GetSubsystem<UiSystem>();
}

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* ui = Find(world)) return *ui;
    auto& slot = Owned()[&world];
    slot = std::make_unique<UiSystem>(world);
    world.AddSubsystem(slot.get());
    return *slot;
}

void UiSystem::ScreenSize(const World& world, int& width, int& height) {
    // Testing the width is enough, because SetScreenSize stores either both sizes or two zeros.
    if (const UiSystem* ui = Find(world); ui && ui->overrideWidth_ > 0) {
        width = ui->overrideWidth_;
        height = ui->overrideHeight_;
    } else if (const RenderSystem* rs = RenderSystem::Find(world)) {
        width = rs->screenWidth();
        height = rs->screenHeight();
    } else {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    // Whichever source answered, callers get a screen of at least 1 by 1.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

void UiSystem::SetScreenSize(int width, int height) {
    // One bad side drops the whole override: (800, 0) stores 0 and 0, and ScreenSize goes back to
    // the render system or the defaults.
    overrideWidth_ = width > 0 && height > 0 ? width : 0;
    overrideHeight_ = width > 0 && height > 0 ? height : 0;
}

int UiSystem::screenWidth() const {
    int w = 0, h = 0;
    ScreenSize(*world_, w, h);
    return w;
}

int UiSystem::screenHeight() const {
    int w = 0, h = 0;
    ScreenSize(*world_, w, h);
    return h;
}

void UiSystem::Register(Canvas* canvas) {
    // Registering the same canvas twice changes nothing, so it is walked, and drawn, once.
    for (Canvas* c : canvases_)
        if (c == canvas) return;
    canvases_.push_back(canvas);
    // The sorted copy is remade at every walk: room made here, while canvases are created.
    if (sorted_.capacity() < canvases_.capacity()) sorted_.reserve(canvases_.capacity());
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

// ---- walking the trees ----

void UiSystem::SortCanvases() const {
    // Orders by sortingOrder, then by enableOrder, lowest first. Sorting orders 5, 0, 5 become 0,
    // 5, 5, with the earlier enabled of the two fives drawn first and so lying underneath.
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Insertion sort: a handful of canvases, stable, and no scratch allocation.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        while (j > 0 && (sorted_[j - 1]->sortingOrder > c->sortingOrder ||
                         (sorted_[j - 1]->sortingOrder == c->sortingOrder &&
                          sorted_[j - 1]->enableOrder() > c->enableOrder()))) {
            // Canvases that belong above `c` move up one place, until the gap is where `c` goes.
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = c;
    }
}

// Calls `visit` for the objects of the active root canvases, back to front. A visitor may start
// another walk, as a widget callback does when it asks for a raycast while drawing.
template <class Visitor>
void UiSystem::Walk(Visitor& visit) const {
    int w = 0, h = 0;
    ScreenSize(*world_, w, h);
    // Only the outermost walk sorts. A nested one would otherwise rewrite sorted_ while the outer
    // loop is still reading it.
    if (walkDepth_ == 0) SortCanvases();
    ++walkDepth_;
    // Lowers the depth on leaving the function by exception too; a depth stuck above zero would
    // stop the canvases from being sorted again.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{walkDepth_};
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        // A canvas that is not a root gets no walk of its own here; it is visited as a child in
        // the tree it sits in, and starting from it as well would visit it twice.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas() || c->isBeingDestroyed()) continue;
        Visit(*c->gameObject(), ui_layout::CanvasNode(*c, w, h), WalkState{}, visit);
    }
}

// Visits the parent before its children, so children are drawn over it and win hit tests. `state`
// is passed by value, so a group changes its own subtree and not its siblings.
template <class Visitor>
void UiSystem::Visit(GameObject& object, const UiNode& node, WalkState state,
                     Visitor& visit) const {
    if (const auto* g = object.GetComponent<CanvasGroup>()) {
        // Alpha multiplies down the tree: a group of 0.5 inside another of 0.5 draws at 0.25.
        // Raycast blocking can be switched off by a group but not back on by one further down.
        state.alpha *= g->alpha;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    visit(object, node, state);
    const Transform* t = object.transform();
    // By index: a visitor may add children while we walk.
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject& child = *t->children()[static_cast<std::size_t>(i)]->gameObject();
        // The object's own flag is enough, because the walk only comes here through active
        // parents.
        if (!child.activeSelf() || child.isBeingDestroyed()) continue;
        Visit(child, ui_layout::ChildNode(node, child), state, visit);
    }
}

GameObject* UiSystem::Raycast(Vector2 screenPos) const {
    GameObject* hit = nullptr;
    // Everything is visited in draw order, so the last hit is the topmost.
    auto visit = [&](GameObject& object, const UiNode& node, const WalkState& state) {
        // The children inherit this state, so the whole subtree lets the pointer through to what
        // lies behind.
        if (!state.blocksRaycasts) return;
        Affine2 inverse;
        bool inverted = false;
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // The inverse is worked out once per object, and only if it has a graphic to test. A
            // transform with no inverse, such as one scaled to zero, cannot be hit.
            if (!inverted && !(inverted = node.toScreen.Inverse(inverse))) return;
            // The point is taken into the node's own space, so rotated and scaled widgets are
            // tested against their plain rectangle.
            if (g->HitTest(inverse.Apply(screenPos), node.rect)) {
                hit = &object;
                return;
            }
        }
    };
    Walk(visit);
    return hit;
}

// With several matches the last in draw order wins, covered or not; FindReachable is the one that
// also asks whether a pointer could touch it.
GameObject* UiSystem::FindWidget(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& object, const UiNode&, const WalkState&) {
        if (MatchesPath(object, nameOrPath)) found = &object;
    };
    Walk(visit);
    return found;
}

// Gives the middle of the object's rectangle in screen coordinates. When the layout cannot be
// resolved it returns false and leaves `out` alone.
bool UiSystem::ScreenCenter(const GameObject& object, Vector2& out) const {
    int w = 0, h = 0;
    ScreenSize(*world_, w, h);
    UiNode node;
    if (!ui_layout::Resolve(*object.transform(), w, h, node)) return false;
    out = node.toScreen.Apply(node.rect.center());
    return true;
}

// Finds the topmost match that a finger on its centre would really touch. Matches are gathered
// first and tested afterwards, each with a raycast of its own.
GameObject* UiSystem::FindReachable(std::string_view nameOrPath, Vector2& centre) const {
    candidates_.clear();
    auto visit = [&](GameObject& object, const UiNode&, const WalkState&) {
        if (MatchesPath(object, nameOrPath)) candidates_.push_back(&object);
    };
    Walk(visit);
    // Backwards through the draw order, so the topmost match is tried first. The test comes before
    // the decrement, which keeps the unsigned index from wrapping and skips an empty list.
    for (std::size_t i = candidates_.size(); i-- > 0;) {
        GameObject* c = candidates_[i];
        Vector2 p;
        if (!ScreenCenter(*c, p)) continue;
        GameObject* hit = Raycast(p);
        // The hit may be a part inside the widget, such as the label on a button. A hit outside it
        // means something covers the centre, and the next match is tried.
        if (hit && hit->transform()->IsChildOf(c->transform())) {
            centre = p;
            return c;
        }
    }
    return nullptr;
}

// ---- pointer dispatch ----

PointerEventData UiSystem::MakeData(const PointerState& s, Vector2 pos) const {
    // Has to run before the caller stores the new position, since the delta is measured from the
    // old one: from (10, 10) to (13, 14) gives (3, 4). PointerDown stores first, so a press has a
    // zero delta.
    PointerEventData d;
    d.pointerId = s.id;
    d.position = pos;
    d.pressPosition = s.pressPosition;
    d.delta = pos - s.position;
    d.pointerPress = s.press.get();
    d.dragging = s.dragging;
    d.useDragThreshold = s.useDragThreshold;
    return d;
}

// Calls every enabled handler on the target that wants `kind`. Just down, up and click come this
// way; drag and selection callbacks have their own loops.
void UiSystem::Send(GameObject* target, unsigned kind, PointerEventData& data) {
    if (!target) return;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        auto* h = dynamic_cast<PointerHandler*>(target->components()[i].get());
        if (!h || !h->isActiveAndEnabled()) continue;
        const unsigned handled = h->handledEvents();
        switch (kind) {
            case kPointerDownEvent:
                if (handled & kPointerDownEvent)
                    world_->Guard(h, "OnPointerDown", [&] { h->OnPointerDown(data); });
                break;
            case kPointerUpEvent:
                if (handled & kPointerUpEvent)
                    world_->Guard(h, "OnPointerUp", [&] { h->OnPointerUp(data); });
                break;
            case kPointerClickEvent:
                if (handled & kPointerClickEvent)
                    world_->Guard(h, "OnPointerClick", [&] { h->OnPointerClick(data); });
                break;
            default:
                break;
        }
    }
}

UiSystem::PointerState* UiSystem::FindPointer(int id) {
    for (PointerState& s : pointers_)
        if (s.id == id) return &s;
    return nullptr;
}

// Chooses the targets for the whole gesture. The press and the drag are looked up separately, so a
// button in a scrolling list can take the press while the list takes the drag.
void UiSystem::PointerDown(PointerState& s, Vector2 pos) {
    GameObject* hit = Raycast(pos);
    s.down = true;
    s.position = s.pressPosition = pos;
    s.dragging = false;
    s.useDragThreshold = true;
    s.press.reset();
    s.drag.reset();

    // Selection moves before the press is delivered. Pressing where nothing handles selection
    // passes null, which takes the focus from a text field.
    SetSelectedObject(FindHandler(hit, kSelectEvent));
    PointerEventData d = MakeData(s, pos);
    d.hitObject = hit;
    if (GameObject* press = FindHandler(hit, kPointerDownEvent)) {
        s.press = press;
        d.pointerPress = press;
        Send(press, kPointerDownEvent, d);
    } else {
        // Nobody wants the press itself, but a click handler is remembered so that PointerUp can
        // still deliver the click.
        s.press = FindHandler(hit, kPointerClickEvent);
    }
    if (GameObject* drag = FindHandler(hit, kDragEvent)) {
        s.drag = drag;
        d.pointerPress = s.press.get();
        for (const auto& c : drag->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && (h->handledEvents() & kDragEvent) && h->isActiveAndEnabled())
                world_->Guard(h, "OnInitializePotentialDrag",
                              [&] { h->OnInitializePotentialDrag(d); });
        // The handler may have turned the threshold off in `d`; storing the answer lets the first
        // move start the drag.
        s.useDragThreshold = d.useDragThreshold;
    }
}

// Moves only matter while the pointer is down and a drag target was found. Until the drag begins,
// nothing is sent.
void UiSystem::PointerMove(PointerState& s, Vector2 pos) {
    if (!s.down) return;
    PointerEventData d = MakeData(s, pos);
    s.position = pos;
    GameObject* drag = s.drag.get();
    if (!drag) return;
    auto each = [&](const char* what, auto call) {
        for (std::size_t i = 0; i < drag->components().size(); ++i)
            if (auto* h = dynamic_cast<PointerHandler*>(drag->components()[i].get());
                h && (h->handledEvents() & kDragEvent) && h->isActiveAndEnabled())
                world_->Guard(h, what, [&] { call(h); });
    };
    // Distance is measured from the press point, not the last position, so slow movement adds up.
    // With a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
    // away. The same move then also sends the first OnDrag.
    if (!s.dragging &&
        (!s.useDragThreshold || Vector2::Distance(pos, s.pressPosition) >= dragThreshold)) {
        s.dragging = true;
        d.dragging = true;
        each("OnBeginDrag", [&](PointerHandler* h) { h->OnBeginDrag(d); });
    }
    if (s.dragging) each("OnDrag", [&](PointerHandler* h) { h->OnDrag(d); });
}

// Ends the gesture in a fixed order: up, then click, then end of drag. A cancelled pointer still
// sends up and end of drag, so widgets can leave their pressed look, but it never clicks.
void UiSystem::PointerUp(PointerState& s, Vector2 pos, bool cancelled) {
    if (!s.down) return;
    PointerEventData d = MakeData(s, pos);
    s.position = pos;
    // Cleared before any handler runs, so a handler that cancels the pointers does not release
    // this one a second time.
    s.down = false;
    GameObject* press = s.press.get();
    GameObject* hit = cancelled ? nullptr : Raycast(pos);
    d.hitObject = hit;
    Send(press, kPointerUpEvent, d);
    // A click needs the release over the same handler that took the press.
    if (press && hit && FindHandler(hit, kPointerClickEvent) == press)
        Send(press, kPointerClickEvent, d);
    // OnEndDrag goes out only if OnBeginDrag did; a press that stayed under the threshold has
    // nothing to end.
    if (GameObject* drag = s.drag.get(); drag && s.dragging) {
        for (std::size_t i = 0; i < drag->components().size(); ++i)
            if (auto* h = dynamic_cast<PointerHandler*>(drag->components()[i].get());
                h && (h->handledEvents() & kDragEvent) && h->isActiveAndEnabled())
                world_->Guard(h, "OnEndDrag", [&] { h->OnEndDrag(d); });
    }
    s.press.reset();
    s.drag.reset();
    s.dragging = false;
}

void UiSystem::HandlePointer(const PointerEvent& e) {
    // Only the primary button presses widgets; a mouse moving with no button down is a hover.
    if (e.pointerId == kRightMouseId || e.pointerId == kMiddleMouseId) return;
    PointerState* s = FindPointer(e.pointerId);
    switch (e.phase) {
        case PointerPhase::Down:
            if (!s) {
                // The entry stays after the release and is used again the next time this id goes
                // down.
                pointers_.push_back({});
                s = &pointers_.back();
                s->id = e.pointerId;
            } else if (s->down) {
                PointerUp(*s, s->position, true);  // a lost release: never click twice
            }
            PointerDown(*s, e.position);
            break;
        case PointerPhase::Move:
            // A pointer that has not been pressed yet has no entry, and its moves are dropped.
            if (s) PointerMove(*s, e.position);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (s) {
                // The release may be further on than the last move, so that last stretch is played
                // first; it can still start a drag or send a final OnDrag. A cancel skips it.
                if (e.phase == PointerPhase::Up) PointerMove(*s, e.position);
                PointerUp(*s, e.position, e.phase == PointerPhase::Cancel);
            }
            break;
    }
}

void UiSystem::HandlePointer(int pointerId, PointerPhase phase, Vector2 position) {
    PointerEvent e;
    e.pointerId = pointerId;
    e.phase = phase;
    e.position = position;
    HandlePointer(e);
}

// Releases everything held, named controls included, without clicks. Pointers that are not down
// are left alone by PointerUp.
void UiSystem::CancelAllPointers() {
    for (PointerState& s : pointers_)
        PointerUp(s, s.position, true);
    for (Control& c : controls_)
        PointerUp(c.state, c.state.position, true);
}

bool UiSystem::IsPointerDown(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.id == pointerId) return s.down;
    return false;
}

// ---- named controls ----

bool UiSystem::PressControl(std::string_view nameOrPath) {
    Control* control = nullptr;
    for (Control& c : controls_)
        if (c.name == nameOrPath) control = &c;
    // A repeated press of a held control succeeds without sending a second OnPointerDown.
    if (control && control->state.down) return true;
    Vector2 centre;
    // Looked up before an entry is made, so a name that finds nothing reachable leaves nothing
    // behind.
    if (!FindReachable(nameOrPath, centre)) return false;
    if (!control) {
        controls_.push_back({std::string(nameOrPath), {}});
        control = &controls_.back();
        // Ids follow the order of first use: the first control gets 16777216, the second 16777217.
        // Entries are kept, so a name keeps its id.
        control->state.id = kControlPointerBase + static_cast<int>(controls_.size()) - 1;
    }
    PointerDown(control->state, centre);
    return true;
}

// The name must be spelt as it was for the press: "Play" does not release "Menu/Play", even if
// both mean the same button.
bool UiSystem::ReleaseControl(std::string_view nameOrPath) {
    for (Control& c : controls_)
        if (c.name == nameOrPath && c.state.down) {
            // Lifted where it went down, as a finger that did not move.
            PointerUp(c.state, c.state.position, false);
            return true;
        }
    return false;
}

bool UiSystem::ClickControl(std::string_view nameOrPath) {
    if (IsControlHeld(nameOrPath)) return false;  // a held key cannot click again
    if (!PressControl(nameOrPath)) return false;
    ReleaseControl(nameOrPath);
    return true;
}

bool UiSystem::IsControlHeld(std::string_view nameOrPath) const {
    for (const Control& c : controls_)
        if (c.name == nameOrPath) return c.state.down;
    return false;
}

// ---- keyboard focus ----

void UiSystem::SetSelectedObject(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that selects the same object again returns at once
    // instead of looping.
    selected_ = object;
    auto each = [&](GameObject* o, bool select) {
        // Handlers are called even when disabled, so a widget switched off while selected still
        // hears OnDeselect. A null object ends the loop at once.
        for (std::size_t i = 0; o && i < o->components().size(); ++i)
            if (auto* h = dynamic_cast<PointerHandler*>(o->components()[i].get());
                h && (h->handledEvents() & kSelectEvent))
                world_->Guard(h, select ? "OnSelect" : "OnDeselect", [&] {
                    if (select)
                        h->OnSelect();
                    else
                        h->OnDeselect();
                });
    };
    each(old, false);
    each(object, true);
}

// Being selected is not enough: the object must be active and the field enabled and itself
// focused, or typing goes nowhere.
InputField* UiSystem::focusedInputField() const {
    GameObject* o = selected_.get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    InputField* f = o->GetComponent<InputField>();
    return f && f->isFocused() && f->isActiveAndEnabled() ? f : nullptr;
}

bool UiSystem::wantsTextInput() const {
    return focusedInputField() != nullptr;
}

void UiSystem::HandleTextInput(std::string_view utf8) {
    if (InputField* f = focusedInputField())
        world_->Guard(f, "text input", [&] { f->AppendText(utf8); });
}

void UiSystem::HandleKey(UiKey key) {
    InputField* f = focusedInputField();
    if (!f) return;
    world_->Guard(f, "key input", [&] { f->ProcessKey(key); });
    // The key may have ended the editing; the selection is then dropped too, so that a later press
    // on the field counts as a new selection.
    if (!f->isFocused()) SetSelectedObject(nullptr);
}

void UiSystem::BeginFrame() {
    if (!followInputSystem) return;
    InputSystem* input = world_->GetSubsystem<InputSystem>();
    if (!input) return;
    // Read once, before the pointers are handled. A field tapped in this frame gets no keys until
    // the next, and a key that closes a field does not press a control in the same frame.
    const bool typing = wantsTextInput();
    for (const PointerEvent& e : input->state().pointerEvents())
        HandlePointer(e);
    if (typing) {
        for (const InputEdge& edge : input->state().edges()) {
            if (!edge.isKey || !edge.down) continue;
            switch (edge.key()) {
                case KeyCode::Backspace:
                    HandleKey(UiKey::Backspace);
                    break;
                case KeyCode::Delete:
                    HandleKey(UiKey::Delete);
                    break;
                case KeyCode::LeftArrow:
                    HandleKey(UiKey::Left);
                    break;
                case KeyCode::RightArrow:
                    HandleKey(UiKey::Right);
                    break;
                case KeyCode::Return:
                    HandleKey(UiKey::Return);
                    break;
                case KeyCode::Escape:
                    HandleKey(UiKey::Escape);
                    break;
                default:
                    break;
            }
        }
    }
    for (const ControlEvent& c : input->controlEvents()) {
        if (!c.name) continue;
        if (c.down) {
            // While a field is being typed in, keys bound to controls must not press them.
            // Releases below always pass, or a control held when typing began would stay down.
            if (!typing) PressControl(*c.name);
        } else {
            ReleaseControl(*c.name);
        }
    }
}

// ---- drawing ----

void UiSystem::ApplyVertexEffects(GameObject& object, OverlayList& out, std::size_t first) {
    for (const auto& c : object.components())
        if (auto* e = dynamic_cast<VertexEffect*>(c.get()); e && e->isActiveAndEnabled())
            world_->Guard(e, "ModifyVertices",
                          [&] { e->ModifyVertices(out.MutableVertices(first)); });
}

void UiSystem::Draw(OverlayList& out) {
    drawList_.Begin(&out);
    drawList_.SetTime(world_->clock().unscaledTime);
    auto visit = [&](GameObject& object, const UiNode& node, const WalkState& state) {
        // Children multiply this alpha, so they are invisible as well and are skipped in their
        // turn.
        if (state.alpha <= 0) return;
        const auto& comps = object.components();
        // All handlers update their look before any graphic is filled in, so a change of state
        // shows in this frame and not the next.
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (auto* h = dynamic_cast<PointerHandler*>(comps[i].get());
                h && h->isActiveAndEnabled())
                world_->Guard(h, "UpdateVisual", [&] { h->UpdateVisual(); });
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (auto* g = dynamic_cast<Graphic*>(comps[i].get()); g && g->isActiveAndEnabled()) {
                drawList_.SetTransform(node.toScreen);
                drawList_.SetAlpha(state.alpha);
                // Marks where this graphic's vertices begin. If there are 40 before Populate and
                // 44 after, the effects get those from 40 on; a graphic that added none skips
                // them.
                const std::size_t first = out.vertices().size();
                world_->Guard(g, "Populate", [&] { g->Populate(drawList_, node.rect); });
                if (out.vertices().size() > first) ApplyVertexEffects(object, out, first);
            }
    };
    Walk(visit);
    drawList_.End();
}

void UiSystem::Render() {
    RenderSystem* rs = RenderSystem::Find(*world_);
    // No drawing work is done, and no UpdateVisual is sent, when there is no render system or its
    // renderer wants no passes.
    if (!rs || !rs->renderer().wantsPasses()) return;
    Draw(rs->overlay());
}

}  // namespace engine
