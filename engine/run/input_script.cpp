/*
 * Turns script text into timed actions and plays them into a world at the start of its frames.
 * Parse checks syntax and key names up front and throws, while problems met during play are only
 * logged and counted. The player sorts its own copy by time; BeginFrame walks it with next_ as the
 * cursor and offset_ as the start of the current lap. Apply then sends each action to the UI
 * system, or for keys to the key handler, whose default may queue them in the input system.
 */
#include "engine/run/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/world.h"
#include "engine/ui/ui_key.h"
#include "engine/ui/ui_system.h"
#include "engine/window/input_system.h"
#include "engine/window/key_code.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    // Stripping '\r' lets a file with Windows line ends parse the same, since Load reads in
    // binary.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word of `s`.
std::string_view Word(std::string_view& s) {
    // Both the word and the rest come back trimmed: "key space down" yields "key" and leaves
    // "space down". With nothing left the word is empty, and callers use that to detect a missing
    // part.
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t')
        ++end;
    std::string_view w = s.substr(0, end);
    s = Trim(s.substr(end));
    return w;
}

bool ParseNumber(std::string_view w, double& out) {
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    // The whole word must be used up, so "1.5s" fails. The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(std::string_view w, int& out) {
    if (w.empty()) return false;
    const char* end = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data(), end, out);
    // A value too large for an int sets ec and is refused; a negative one passes.
    return ec == std::errc() && ptr == end;
}

std::string Quote(std::string_view s) {
    // Appended piecewise: GCC 12 misreads `"'" + std::string(...)` as an overlapping copy.
    std::string out(1, '\'');
    out.append(s);
    out.push_back('\'');
    return out;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for the negative values a plain char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "Space", "W", "RightArrow", ... in any letter case; None when unknown.
KeyCode KeyByName(std::string_view name) {
    for (int k = 1; k < kKeyCount; ++k)
        if (SameLetters(KeyName(static_cast<KeyCode>(k)), name)) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

}  // namespace

InputScriptError::InputScriptError(const std::string& source, int line, const std::string& problem)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + problem), line_(line) {}

InputScript InputScript::Parse(std::string_view text, const std::string& source) {
    InputScript script;
    int lineNo = 0;
    // The bound includes text.size(), so text ending in a newline gives one last empty line, which
    // is skipped. A last line without a newline moves pos to size + 1 and ends the loop: for
    // "a\nb", pos goes 0, 2, 4.
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Names and texts go on to widgets, logs and reports, which need valid UTF-8.
        if (const std::size_t bad = FirstInvalidUtf8(line); bad != std::string_view::npos)
            throw InputScriptError(source, lineNo,
                                   "byte " + std::to_string(bad + 1) + " is not UTF-8 text");
        // Trimmed only after the UTF-8 check, so the byte number in that error counts from the
        // true start of the line.
        line = Trim(line);
        // A '#' further along is ordinary text, so a widget name may contain one.
        if (line.empty() || line.front() == '#') continue;
        // Throws on every call, so the code after a check can rely on what it tested.
        auto fail = [&](const std::string& problem) {
            throw InputScriptError(source, lineNo, problem);
        };
        InputAction a;
        a.line = lineNo;
        const std::string_view timeWord = Word(line);
        if (!ParseNumber(timeWord, a.time) || a.time < 0)
            fail(Quote(timeWord) + " is not a time in seconds (a number, 0 or more)");
        const std::string_view action = Word(line);
        if (action.empty()) fail("missing action after the time");

        if (action == "down" || action == "up" || action == "click") {
            a.kind = action == "down" ? InputAction::Kind::Down
                     : action == "up" ? InputAction::Kind::Up
                                      : InputAction::Kind::Click;
            a.argument = std::string(line);
            if (a.argument.empty()) fail("'" + std::string(action) + "' needs a widget name");
        } else if (action == "text") {
            a.kind = InputAction::Kind::Text;
            std::string_view t = line;
            // Quotes come off only as a pair, and a lone one stays in the text. They are the way
            // to keep spaces at either end, because the line has already been trimmed. Empty text
            // is accepted.
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
            a.argument = std::string(t);
        } else if (action == "key") {
            a.kind = InputAction::Kind::Key;
            const std::string_view name = Word(line);
            if (name.empty()) fail("'key' needs a key name");
            // DefaultKey repeats these two lookups when the action plays; making them here stops a
            // misspelt name before the run starts.
            if (!ParseUiKey(name) && KeyByName(name) == KeyCode::None)
                fail("unknown key " + Quote(name) +
                     " (an editing key such as return, or a key name such as Space or W)");
            a.argument = std::string(name);
            // Without a mode word the action keeps its default, a press followed by a release.
            const std::string_view mode = Word(line);
            if (mode == "down")
                a.keyMode = InputAction::KeyMode::Down;
            else if (mode == "up")
                a.keyMode = InputAction::KeyMode::Up;
            else if (!mode.empty())
                fail("key mode " + Quote(mode) + " is not 'down' or 'up'");
            if (!line.empty()) fail("unexpected " + Quote(line) + " after the key");
        } else if (action == "tap" || action == "pointer") {
            if (action == "pointer") {
                const std::string_view phase = Word(line);
                if (phase == "down")
                    a.kind = InputAction::Kind::PointerDown;
                else if (phase == "move")
                    a.kind = InputAction::Kind::PointerMove;
                else if (phase == "up")
                    a.kind = InputAction::Kind::PointerUp;
                else
                    fail("pointer phase " + Quote(phase) + " is not 'down', 'move' or 'up'");
                const std::string_view id = Word(line);
                if (!ParseInt(id, a.pointerId)) fail(Quote(id) + " is not a pointer id");
            } else {
                a.kind = InputAction::Kind::Tap;
            }
            // The order matters: each Word call takes its word off the line, and declarators are
            // evaluated left to right, so x is read before y. A missing coordinate is an empty
            // word, which ParseNumber rejects.
            const std::string_view xs = Word(line), ys = Word(line);
            double x = 0, y = 0;
            if (!ParseNumber(xs, x) || !ParseNumber(ys, y))
                fail("'" + std::string(action) + "' needs a screen position: x y in pixels");
            if (!line.empty()) fail("unexpected " + Quote(line) + " after the position");
            a.position = {static_cast<float>(x), static_cast<float>(y)};
        } else {
            fail("unknown action " + Quote(action) +
                 " (expected down, up, click, text, key, tap or pointer)");
        }
        // Kept in file order here; sorting by time is left to the player.
        script.actions_.push_back(std::move(a));
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code ec;
    // The error_code overloads do not throw on a filesystem error, so the caller gets an
    // InputScriptError instead. The check comes before opening because some platforms let a folder
    // be opened as a stream.
    if (!std::filesystem::is_regular_file(path, ec))
        throw InputScriptError(path, 0,
                               std::filesystem::is_directory(path, ec)
                                   ? "cannot read the input script: it is a folder"
                                   : "cannot read the input script: no such file");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // Copying an empty file sets the fail bit on s, not on in, so an empty script loads as one
    // with no actions.
    if (in) s << in.rdbuf();
    if (!in || in.bad()) throw InputScriptError(path, 0, "cannot read the input script");
    return Parse(s.str(), path);
}

InputScriptPlayer::InputScriptPlayer(World& world, InputScript script)
    : world_(&world), actions_(script.actions()) {
    // BeginFrame stops at the first action that is not yet due, so an unsorted 2.0 ahead of a 1.0
    // would hold the latter back.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
}

void InputScriptPlayer::BeginFrame() {
    // The clock has already advanced to this frame; a tiny tolerance lets "1.0" fire on the
    // frame that reaches one second despite float sums.
    const double now = world_->clock().unscaledTime + 1e-6;
    // Each pass applies what is due, then starts the next lap if this one is used up and its
    // period is over. Several laps can fall in one frame. With actions at 1 and 6 and a period of
    // 5, the lap ends at 6 seconds, offset_ becomes 5, and the action at 1 is due again at 6, in
    // the same frame.
    for (;;) {
        // next_ moves on before Apply runs, so appliedCount() already includes the action in
        // progress.
        while (next_ < actions_.size() && actions_[next_].time + offset_ <= now)
            Apply(actions_[next_++]);
        if (period_ == 0 || next_ < actions_.size() || offset_ + period_ > now) return;
        next_ = 0;
        offset_ += period_;
    }
}

void InputScriptPlayer::Fail(const InputAction& a, const std::string& problem) {
    ++failures_;
    Log("input script line " + std::to_string(a.line) + ": " + problem);
}

void InputScriptPlayer::DefaultKey(const InputAction& a, bool down) {
    UiSystem& ui = UiSystem::Of(*world_);
    // Editing keys go to a focused text field first, as typing does.
    if (const auto key = ParseUiKey(a.argument); key && ui.wantsTextInput()) {
        // The field takes one call per key, on the press. The release is dropped here, so it
        // neither repeats the edit nor reaches the bindings.
        if (down) ui.HandleKey(*key);
        return;
    }
    // Other keys enter the frame's input like a real key, so the binding table turns them into
    // the controls they drive.
    InputSystem* input = world_->GetSubsystem<InputSystem>();
    const KeyCode code = KeyByName(a.argument);
    if (input && code != KeyCode::None) {
        input->state().QueueKey(code, down);
        return;
    }
    // Only the press is reported, so a key sent as press and release counts as one failure.
    if (down) Fail(a, "key " + Quote(a.argument) + " has no binding");
}

void InputScriptPlayer::Apply(const InputAction& a) {
    // Called before the action takes effect, so the observer also hears actions that then fail.
    if (observer_) observer_(a);
    UiSystem& ui = UiSystem::Of(*world_);
    using K = InputAction::Kind;
    switch (a.kind) {
        case K::Down:
            if (!ui.PressControl(a.argument))
                Fail(a, "no widget " + Quote(a.argument) + " to press");
            break;
        case K::Up:
            if (!ui.ReleaseControl(a.argument)) Fail(a, Quote(a.argument) + " was not held");
            break;
        case K::Click:
            if (!ui.ClickControl(a.argument))
                Fail(a, "no widget " + Quote(a.argument) + " to click");
            break;
        case K::Text:
            if (!ui.wantsTextInput()) Fail(a, "no text field has the focus");
            ui.HandleTextInput(a.argument);
            break;
        case K::Key: {
            auto send = [&](bool down) {
                // A handler that is set replaces DefaultKey completely, including its failure
                // reports.
                if (keyHandler_)
                    keyHandler_(a.argument, down);
                else
                    DefaultKey(a, down);
            };
            // PressAndRelease passes both tests and sends down, then up; the other two modes pass
            // one each.
            if (a.keyMode != InputAction::KeyMode::Up) send(true);
            if (a.keyMode != InputAction::KeyMode::Down) send(false);
            break;
        }
        case K::PointerDown:
            ui.HandlePointer(a.pointerId, PointerPhase::Down, a.position);
            break;
        case K::PointerMove:
            ui.HandlePointer(a.pointerId, PointerPhase::Move, a.position);
            break;
        case K::PointerUp:
            ui.HandlePointer(a.pointerId, PointerPhase::Up, a.position);
            break;
        case K::Tap:
            // An id of its own, so a tap never lifts a finger that a script holds down.
            ui.HandlePointer(-1000, PointerPhase::Down, a.position);
            ui.HandlePointer(-1000, PointerPhase::Up, a.position);
            break;
    }
}

}  // namespace engine
