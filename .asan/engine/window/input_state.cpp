/*
 * Collects key, gamepad, pointer and text events between frames and turns them into state that
 * stays fixed for one frame. The Queue calls only append; BeginFrame clears last frame's marks,
 * takes the queue over and replays it in order through Apply and ApplyPointer, which update the
 * flags, the finger list and the pointer events that the queries read. ReleaseAll works by
 * queueing too, so its releases show up at the next BeginFrame. There is no locking, so producers
 * and BeginFrame must not run at the same time.
 */
#include "engine/window/input_state.h"

#include <algorithm>

namespace engine {

InputState::InputState() {
    queue_.reserve(64);
    applying_.reserve(64);
    edges_.reserve(32);
    pointerEvents_.reserve(32);
    touches_.reserve(10);
    queuedText_.reserve(64);
    text_.reserve(64);
}

void InputState::QueueKey(KeyCode key, bool down) {
    // BeginFrame indexes keys_ with this code unchecked, so out-of-range values must stop here.
    if (key == KeyCode::None || static_cast<int>(key) >= kKeyCount) return;
    Queued q{Queued::Kind::Key, static_cast<std::uint8_t>(key), down, {}};
    queue_.push_back(q);
}

void InputState::QueueButton(GamepadButton button, bool down) {
    if (static_cast<int>(button) >= kGamepadButtonCount) return;
    Queued q{Queued::Kind::Button, static_cast<std::uint8_t>(button), down, {}};
    queue_.push_back(q);
}

void InputState::QueuePointer(int pointerId, PointerPhase phase, Vector2 position, bool isTouch) {
    Queued q{Queued::Kind::Pointer, 0, false, {}};
    q.pointer.pointerId = pointerId;
    q.pointer.phase = phase;
    q.pointer.position = position;
    q.pointer.isTouch = isTouch;
    queue_.push_back(q);
}

void InputState::QueueText(std::string_view utf8) {
    if (utf8.empty()) return;
    queuedText_.append(utf8);
}

// Replays the pending queue on copies of the state, then queues an up or a cancel for whatever
// would still be held. A key whose down is queued but not yet applied gets its release, and one
// whose up is already queued gets no second one.
void InputState::ReleaseAll() {
    // Judge "held" by what will be true once the queue so far is applied.
    auto keys = keys_;
    auto buttons = buttons_;
    auto mouse = mouse_;
    std::vector<PointerEvent> fingers = touches_;
    for (const Queued& q : queue_) {
        if (q.kind == Queued::Kind::Key) keys[q.code] = q.down ? kHeld : 0;
        if (q.kind == Queued::Kind::Button) buttons[q.code] = q.down ? kHeld : 0;
        if (q.kind == Queued::Kind::Pointer) {
            const PointerEvent& p = q.pointer;
            if (!p.isTouch && p.pointerId <= -1 && p.pointerId >= -3 &&
                p.phase != PointerPhase::Move)
                mouse[static_cast<std::size_t>(MouseIndex(p.pointerId))] =
                    p.phase == PointerPhase::Down ? kHeld : 0;
            if (p.isTouch) {
                auto it = std::find_if(fingers.begin(), fingers.end(), [&](const PointerEvent& t) {
                    return t.pointerId == p.pointerId;
                });
                if (p.phase == PointerPhase::Down && it == fingers.end()) fingers.push_back(p);
                if ((p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) &&
                    it != fingers.end())
                    fingers.erase(it);
            }
        }
    }
    for (int k = 0; k < kKeyCount; ++k)
        if (keys[static_cast<std::size_t>(k)] & kHeld) QueueKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (buttons[static_cast<std::size_t>(b)] & kHeld)
            QueueButton(static_cast<GamepadButton>(b), false);
    // Undoes MouseIndex: m = 0 gives pointer id -1, m = 2 gives -3.
    for (int m = 0; m < 3; ++m)
        if (mouse[static_cast<std::size_t>(m)] & kHeld)
            QueuePointer(-m - 1, PointerPhase::Cancel, mousePosition_, false);
    for (const PointerEvent& t : fingers)
        QueuePointer(t.pointerId, PointerPhase::Cancel, t.position, true);
}

// Changes one flag byte while keeping the opposite mark from earlier in the frame. From 0, a down
// gives 3 (held, went down) and an up after it gives 6 (went down, went up), so a tap within one
// frame answers both GetKeyDown and GetKeyUp while GetKey is false.
void InputState::Apply(std::uint8_t& state, bool down) {
    const bool held = state & kHeld;
    if (down == held) return;  // a repeat, or an up for a key we never saw go down
    if (down)
        state = static_cast<std::uint8_t>((state & kWentUp) | kHeld | kWentDown);
    else
        state = static_cast<std::uint8_t>((state & kWentDown) | kWentUp);
}

// Takes the event by value because it fills in delta and pressed before adding it to the frame's
// list. An early return keeps the event out of pointerEvents_.
void InputState::ApplyPointer(PointerEvent e) {
    if (e.isTouch) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const PointerEvent& t) { return t.pointerId == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            if (it != touches_.end()) return;  // already down
            e.delta = Vector2::zero();
            e.pressed = true;
            touches_.push_back(e);
        } else {
            if (it == touches_.end()) return;  // a finger we never saw touch
            // Must be taken before *it is overwritten or erased: a finger going from (10, 10) to
            // (14, 9) gets delta (4, -1).
            e.delta = e.position - it->position;
            if (e.phase == PointerPhase::Move) {
                e.pressed = true;
                *it = e;
            } else {
                e.pressed = false;
                touches_.erase(it);
            }
        }
    } else {
        // The mouse buttons share one position, which is updated even if the event is dropped
        // below.
        e.delta = e.position - mousePosition_;
        mousePosition_ = e.position;
        const int index = MouseIndex(e.pointerId);
        if (index < 0 || index > 2) return;
        std::uint8_t& state = mouse_[static_cast<std::size_t>(index)];
        if (e.phase == PointerPhase::Down) {
            if (state & kHeld) return;
            Apply(state, true);
            e.pressed = true;
        } else if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) {
            if (!(state & kHeld)) return;
            Apply(state, false);
            e.pressed = false;
        } else {
            e.pressed = (state & kHeld) != 0;
        }
    }
    pointerEvents_.push_back(e);
}

void InputState::BeginFrame() {
    for (auto& k : keys_)
        k &= kHeld;
    for (auto& b : buttons_)
        b &= kHeld;
    for (auto& m : mouse_)
        m &= kHeld;
    edges_.clear();
    pointerEvents_.clear();
    // Text keeps no order against keys: the frame's text comes as one string.
    text_.clear();
    text_.swap(queuedText_);
    // Emptying applying_ first leaves queue_ empty after the swap, with its capacity kept. The
    // applied events stay readable in applying_ until the next call.
    applying_.clear();
    applying_.swap(queue_);
    for (const Queued& q : applying_) {
        switch (q.kind) {
            case Queued::Kind::Key: {
                std::uint8_t& s = keys_[q.code];
                // Comparing held before and after keeps repeats out of edges_, so whoever counts
                // held keys sees real changes only.
                const bool before = s & kHeld;
                Apply(s, q.down);
                if (before != static_cast<bool>(s & kHeld))
                    edges_.push_back({true, q.code, q.down});
                break;
            }
            case Queued::Kind::Button: {
                std::uint8_t& s = buttons_[q.code];
                const bool before = s & kHeld;
                Apply(s, q.down);
                if (before != static_cast<bool>(s & kHeld))
                    edges_.push_back({false, q.code, q.down});
                break;
            }
            case Queued::Kind::Pointer:
                ApplyPointer(q.pointer);
                break;
        }
    }
}

// Drops the state without recording ups or cancels, unlike ReleaseAll. textWanted_ is left as it
// was.
void InputState::Reset() {
    queue_.clear();
    queuedText_.clear();
    text_.clear();
    applying_.clear();
    keys_.fill(0);
    buttons_.fill(0);
    mouse_.fill(0);
    mousePosition_ = Vector2::zero();
    edges_.clear();
    pointerEvents_.clear();
    touches_.clear();
}

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && (mouse_[static_cast<std::size_t>(button)] & kHeld);
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && (mouse_[static_cast<std::size_t>(button)] & kWentDown);
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && (mouse_[static_cast<std::size_t>(button)] & kWentUp);
}

}  // namespace engine
