/*
 * Records a run as lines of text, reads such a file back and feeds it to a world again. After the
 * format and header lines, each frame line is followed by the records that belong to it, and an
 * end line gives the frame count. Parse builds a Replay and throws ReplayError at the first
 * problem. ReplayRecorder writes records from BeginFrame and EndFrame. ReplayPlayer queues input
 * one frame ahead, through Prime for the first frame and EndFrame for the next, and applies widget
 * actions in BeginFrame.
 */
#include "engine/run/replay.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_key.h"
#include "engine/ui/ui_system.h"
#include "engine/window/input_system.h"

namespace engine {
namespace {

// Open writes this word and Parse demands it, so changing it makes existing recordings unreadable.
constexpr const char* kMagic = "stuntbike-replay";

// Splits off the next space-separated word of `rest`; a JSON string is one word.
std::string_view NextWord(std::string_view& rest) {
    // Repeated spaces count as one separator; an empty result means the line is used up.
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    std::size_t end = 0;
    if (!rest.empty() && rest.front() == '"') {
        // A JSON string ends at the first quote not escaped by a backslash.
        end = 1;
        // A backslash is skipped together with the character after it, so the inner quote in \"
        // does not end the word.
        while (end < rest.size() && rest[end] != '"')
            end += rest[end] == '\\' ? 2 : 1;
        // An unclosed string, or one ending in a backslash, can carry `end` past the line; this
        // pulls it back, and String later rejects the word as bad JSON.
        end = std::min(end + 1, rest.size());
    } else {
        while (end < rest.size() && rest[end] != ' ')
            ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Takes typed fields off one line from left to right; a missing or malformed field ends in Fail,
// which throws with the source and line number. It holds a reference to the source name and a view
// of the line, so both must outlive it.
class LineReader {
  public:
    LineReader(const std::string& source, int line, std::string_view rest)
        : source_(source), line_(line), rest_(rest) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ReplayError(source_ + ":" + std::to_string(line_) + ": " + problem);
    }
    std::string_view Word(const char* what) {
        const std::string_view w = NextWord(rest_);
        if (w.empty()) Fail(std::string("missing ") + what);
        return w;
    }
    long long Int(const char* what, long long lo, long long hi) {
        // Copied because strtoll needs a terminated string, which a view into the line is not.
        const std::string w(Word(what));
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it, so an old error would otherwise
        // look like a bad number.
        errno = 0;
        const long long v = std::strtoll(w.c_str(), &end, 10);
        // `*end` catches trailing characters, as in 12x.
        if (errno || *end || v < lo || v > hi) Fail(std::string("bad ") + what + " '" + w + "'");
        return v;
    }
    float Float(const char* what) {
        const std::string w(Word(what));
        char* end = nullptr;
        // Accepts decimal as well as the hexadecimal form the recorder writes, such as 0x1.8p+1
        // for 3.
        const double v = std::strtod(w.c_str(), &end);
        // strtod also reads nan and inf, which are refused here; the limit keeps the value well
        // within float range.
        if (*end || !std::isfinite(v) || std::fabs(v) > 1e9)
            Fail(std::string("bad ") + what + " '" + w + "'");
        return static_cast<float>(v);
    }
    std::string String(const char* what) {
        const std::string_view w = Word(what);
        try {
            const nlohmann::json j = nlohmann::json::parse(w);
            // Valid JSON of another type, such as a bare 12, falls through to Fail; parse errors
            // are swallowed for the same reason, so that the caller sees a ReplayError.
            if (j.is_string()) return j.get<std::string>();
        } catch (const nlohmann::json::exception&) {
        }
        Fail(std::string("bad ") + what + " (a JSON string)");
    }
    void End() const {
        // Works on a copy, so the message can show the whole remainder. Trailing spaces are
        // accepted.
        std::string_view r = rest_;
        if (!NextWord(r).empty()) Fail("unexpected '" + std::string(rest_) + "' at the end");
    }

  private:
    const std::string& source_;
    int line_;
    std::string_view rest_;
};

}  // namespace

const std::string* Replay::Find(const std::string& name) const {
    // The first entry wins when a name occurs twice. The pointer leads into `header` and is good
    // only while that stays unchanged.
    for (const auto& [key, value] : header)
        if (key == name) return &value;
    return nullptr;
}

std::vector<float> Replay::FrameTimes() const {
    // One entry per frame, the form HeadlessOptions::frameTimes expects.
    std::vector<float> times;
    times.reserve(frames.size());
    for (const ReplayFrame& f : frames)
        times.push_back(f.seconds);
    return times;
}

Replay Replay::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot read the replay");
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets the fail bit on `s`, not on `in`, so it passes here and Parse reports it.
    if (in.bad()) throw ReplayError(path + ": cannot read the replay");
    return Parse(s.str(), path);
}

Replay Replay::Parse(const std::string& text, const std::string& source) {
    Replay replay;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool ended = false;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineReader r(source, number, line);
        // Handled before blanks and comments are skipped, so the format line must be the very
        // first line.
        if (number == 1) {
            if (r.Word("format") != kMagic) r.Fail("not a replay file");
            const long long version = r.Int("format version", 0, 1 << 30);
            if (version != kReplayFormatVersion)
                r.Fail("replay format " + std::to_string(version) + "; this game reads format " +
                       std::to_string(kReplayFormatVersion));
            r.End();
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Blank lines and comments may still follow the end line, as they were skipped above.
        if (ended) r.Fail("records after the end line");
        const std::string kind(r.Word("record"));
        if (kind == "header") {
            // Read in its own statement because the order in which function arguments are
            // evaluated is unspecified, and the name must leave the line before the value.
            std::string name(r.Word("header name"));
            replay.header.emplace_back(std::move(name), r.String("header value"));
            r.End();
            continue;
        }
        if (kind == "end") {
            const long long n = r.Int("frame count", 0, 1LL << 40);
            // Catches a file that lost or gained frame lines in the middle.
            if (n != static_cast<long long>(replay.frames.size()))
                r.Fail("the end line counts " + std::to_string(n) + " frames, the file holds " +
                       std::to_string(replay.frames.size()));
            r.End();
            ended = true;
            continue;
        }
        if (kind == "frame") {
            ReplayFrame f;
            f.seconds = r.Float("frame length");
            if (f.seconds < 0) r.Fail("a negative frame length");
            r.End();
            replay.frames.push_back(std::move(f));
            continue;
        }
        // The records below belong to the latest frame line, so there has to be one.
        if (replay.frames.empty()) r.Fail("'" + kind + "' before the first frame");
        // Good for this pass of the loop only: a later push_back can move the frames.
        ReplayFrame& f = replay.frames.back();
        if (kind == "focus" || kind == "pause") {
            (kind == "focus" ? f.focus : f.pause) = static_cast<int>(r.Int(kind.c_str(), 0, 1));
        } else if (kind == "screen") {
            f.screenWidth = static_cast<int>(r.Int("screen width", 1, 65536));
            f.screenHeight = static_cast<int>(r.Int("screen height", 1, 65536));
        } else if (kind == "key" || kind == "button") {
            QueuedInput q;
            q.kind = kind == "key" ? QueuedInput::Kind::Key : QueuedInput::Kind::Button;
            q.code = static_cast<std::uint8_t>(
                r.Int("code", 0, kind == "key" ? kKeyCount - 1 : kGamepadButtonCount - 1));
            q.down = r.Int("down", 0, 1) == 1;
            f.inputs.push_back(q);
        } else if (kind == "pointer") {
            QueuedInput q;
            q.kind = QueuedInput::Kind::Pointer;
            q.pointer.pointerId = static_cast<int>(r.Int("pointer id", -1000000, 1000000));
            q.pointer.phase = static_cast<PointerPhase>(r.Int("pointer phase", 0, 3));
            q.pointer.position.x = r.Float("x");
            q.pointer.position.y = r.Float("y");
            q.pointer.isTouch = r.Int("touch", 0, 1) == 1;
            f.inputs.push_back(q);
        } else if (kind == "text") {
            // Several text records in one frame are joined in file order.
            f.text += r.String("text");
        } else if (kind == "widget") {
            InputAction a;
            // Tap is the upper bound, so an action kind numbered after it would be refused until
            // this limit is raised.
            a.kind = static_cast<InputAction::Kind>(
                r.Int("action", 0, static_cast<long long>(InputAction::Kind::Tap)));
            a.keyMode = static_cast<InputAction::KeyMode>(r.Int("key mode", 0, 2));
            a.pointerId = static_cast<int>(r.Int("pointer id", -1000000, 1000000));
            a.position.x = r.Float("x");
            a.position.y = r.Float("y");
            a.argument = r.String("argument");
            a.line = number;
            f.widgets.push_back(std::move(a));
        } else {
            r.Fail("unknown record '" + kind + "'");
        }
        r.End();
    }
    if (number == 0) throw ReplayError(source + ": an empty file is not a replay");
    // The end line is written only by Finish, so its absence shows that the recording was not
    // completed.
    if (!ended)
        throw ReplayError(source +
                          ": the replay ends early (no end line: the recording was cut "
                          "off)");
    return replay;
}

// --- recording ---

bool ReplayRecorder::Open(World& world, const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& header,
                          std::string* error) {
    // Kept as a plain pointer and read each frame, so the world must outlive the recording.
    world_ = &world;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    widgets_.reserve(16);
    Print("%s %d\n", kMagic, kReplayFormatVersion);
    for (const auto& [name, value] : header) {
        // The name is written unquoted and read back as one word, so it must not contain spaces;
        // the value may, being a JSON string.
        Print("header %s ", name.c_str());
        PrintJsonString(value);
        Print("\n");
    }
    // Flushing now brings a write error to light at the start of the run instead of at Finish.
    if (std::fflush(file_) != 0) failed_ = true;
    if (failed_ && error) *error = std::strerror(errno);
    return !failed_;
}

void ReplayRecorder::Observe(InputScriptPlayer& player) {
    // The observer captures `this`, so the recorder must stay alive and in place while the player
    // can still call it. Actions wait in widgets_ until EndFrame writes them.
    player.SetActionObserver([this](const InputAction& a) { widgets_.push_back(a); });
}

ReplayRecorder::~ReplayRecorder() {
    // Closes without an end line, so a recording that never reached Finish is rejected by Parse.
    if (file_) std::fclose(file_);
}

void ReplayRecorder::Print(const char* format, ...) {
    if (!file_) return;
    va_list args;
    va_start(args, format);
    // Errors are only remembered here; Open and Finish report them.
    if (std::vfprintf(file_, format, args) < 0) failed_ = true;
    va_end(args);
}

void ReplayRecorder::PrintJsonString(const std::string& s) {
    const std::string text =
        nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Print("%s", text.c_str());
}

void ReplayRecorder::BeginFrame() {
    if (!file_) return;
    // Written first, since Parse attaches the following records to it. %a prints the exact binary
    // value, so the frame length reads back without rounding.
    Print("frame %a\n", static_cast<double>(world_->clock().unscaledDeltaTime));
    if (pendingFocus_ >= 0) Print("focus %d\n", pendingFocus_);
    if (pendingPause_ >= 0) Print("pause %d\n", pendingPause_);
    // -1 means nothing to report, so each change is written once.
    pendingFocus_ = pendingPause_ = -1;
    if (RenderSystem* render = RenderSystem::Find(*world_)) {
        // Written only when the size differs from the last one recorded; playback keeps the
        // earlier size in between.
        if (render->screenWidth() != screenWidth_ || render->screenHeight() != screenHeight_) {
            screenWidth_ = render->screenWidth();
            screenHeight_ = render->screenHeight();
            Print("screen %d %d\n", screenWidth_, screenHeight_);
        }
    }
}

void ReplayRecorder::EndFrame() {
    if (!file_) return;
    if (InputSystem* input = world_->GetSubsystem<InputSystem>()) {
        // Written in list order, which Parse keeps and playback queues again.
        for (const QueuedInput& q : input->state().appliedEvents()) {
            switch (q.kind) {
                case QueuedInput::Kind::Key:
                case QueuedInput::Kind::Button:
                    Print("%s %d %d\n", q.kind == QueuedInput::Kind::Key ? "key" : "button", q.code,
                          q.down ? 1 : 0);
                    break;
                case QueuedInput::Kind::Pointer:
                    Print("pointer %d %d %a %a %d\n", q.pointer.pointerId,
                          static_cast<int>(q.pointer.phase),
                          static_cast<double>(q.pointer.position.x),
                          static_cast<double>(q.pointer.position.y), q.pointer.isTouch ? 1 : 0);
                    break;
            }
        }
        if (!input->state().text().empty()) {
            Print("text ");
            PrintJsonString(input->state().text());
            Print("\n");
        }
    }
    for (const InputAction& a : widgets_) {
        Print("widget %d %d %d %a %a ", static_cast<int>(a.kind), static_cast<int>(a.keyMode),
              a.pointerId, static_cast<double>(a.position.x), static_cast<double>(a.position.y));
        PrintJsonString(a.argument);
        Print("\n");
    }
    // Emptied so that the next frame records only its own actions.
    widgets_.clear();
    ++frames_;
}

bool ReplayRecorder::Finish(std::string* error) {
    if (!file_) return false;
    Print("end %lld\n", static_cast<long long>(frames_));
    if (std::fflush(file_) != 0) failed_ = true;
    // Saved before fclose, which may overwrite errno and hide the reason for the flush failure.
    const int saved = errno;
    if (std::fclose(file_) != 0) failed_ = true;
    // Turns later calls into no-ops and keeps the destructor from closing the file again; a second
    // Finish returns false.
    file_ = nullptr;
    if (failed_ && error) *error = std::strerror(saved ? saved : errno);
    return !failed_;
}

// --- replaying ---

ReplayPlayer::ReplayPlayer(World& world, Replay replay)
    : world_(&world), replay_(std::move(replay)), widgets_(world, InputScript{}) {
    // Scripted keys reached the game's input as key events, which the replay holds already;
    // only what they typed into a focused text field must be applied again.
    widgets_.SetKeyHandler([this](std::string_view key, bool down) {
        UiSystem& ui = UiSystem::Of(*world_);
        // Releases and names ParseUiKey does not know are ignored.
        if (const auto k = ParseUiKey(key); k && ui.wantsTextInput() && down) ui.HandleKey(*k);
    });
}

void ReplayPlayer::Queue(const ReplayFrame& f) {
    // Negative focus or pause and a zero screen width leave the world as it is. These settings
    // take effect at once, while the input further down is queued.
    if (f.focus >= 0) world_->SetApplicationFocused(f.focus == 1);
    if (f.pause >= 0) world_->SetApplicationPaused(f.pause == 1);
    if (f.screenWidth > 0)
        if (RenderSystem* render = RenderSystem::Find(*world_))
            render->SetScreenSize(f.screenWidth, f.screenHeight);
    InputSystem* input = world_->GetSubsystem<InputSystem>();
    // Without an input system the frame's events and text are dropped, but focus, pause and screen
    // size have already been applied.
    if (!input) return;
    InputState& state = input->state();
    for (const QueuedInput& q : f.inputs) {
        switch (q.kind) {
            case QueuedInput::Kind::Key:
                state.QueueKey(static_cast<KeyCode>(q.code), q.down);
                break;
            case QueuedInput::Kind::Button:
                state.QueueButton(static_cast<GamepadButton>(q.code), q.down);
                break;
            case QueuedInput::Kind::Pointer:
                state.QueuePointer(q.pointer.pointerId, q.pointer.phase, q.pointer.position,
                                   q.pointer.isTouch);
                break;
        }
    }
    state.QueueText(f.text);
}

void ReplayPlayer::Prime() {
    // Needed before the first frame, because EndFrame only queues from the second on. With three
    // frames, Prime queues frame 0, two EndFrame calls queue 1 and 2, and the third queues
    // nothing.
    next_ = 0;
    if (!replay_.frames.empty()) Queue(replay_.frames.front());
}

void ReplayPlayer::BeginFrame() {
    // next_ still names the frame being run, as only EndFrame moves it on. Past the last frame,
    // both calls do nothing.
    if (next_ >= replay_.frames.size()) return;
    for (const InputAction& a : replay_.frames[next_].widgets)
        widgets_.Apply(a);
}

void ReplayPlayer::EndFrame() {
    if (next_ >= replay_.frames.size()) return;
    ++next_;
    if (next_ < replay_.frames.size()) Queue(replay_.frames[next_]);
}

}  // namespace engine
