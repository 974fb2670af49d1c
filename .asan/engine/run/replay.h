#pragma once
// Recorded runs that re-simulate exactly (`--record FILE`, `--replay FILE`): the run's header
// (what the game needs to set up the same run: its version, seed, scene, selection and the
// stored progress), then every frame's length and every input that reached the game in it.
// Replaying feeds the same inputs at the same frames with the same frame lengths, so the run,
// and its report, come out the same bit for bit, headless or in a window.
//
// The file is text, one record per line, written as the run goes (a killed run leaves a file
// without its end line, which is refused):
//
//   stuntbike-replay 1                   the format and its version (first line)
//   header seed "7"                      a header entry: a name and a JSON string
//   frame 0x1.1111111111111p-6           a frame begins: its length in seconds (hex float, exact)
//   focus 0 | pause 1                    the application lost focus / was paused before it
//   screen 1280 720                      the screen's size in pixels, when it changed
//   key 82 1 | button 3 0                a key or gamepad button (its code) went down / up
//   pointer -1 0 0x1.4p+9 0x1.68p+8 0    pointer id, phase (0 down 1 move 2 up 3 cancel), x, y,
//                                        touch (1) or mouse (0)
//   text "é"                             text typed in the frame (JSON string)
//   widget 2 0 0 0x0p+0 0x0p+0 "N2O"     a scripted widget action: kind, key mode, pointer id,
//                                        x, y, argument (JSON string), as engine/run/input_script.h
//   end 3000                             the last line: how many frames the run had
//
// Key, button and action codes are the engine's enumerations of this format version; a replay
// of another format or game version is refused.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/run/input_script.h"
#include "engine/window/input_state.h"

namespace engine {

class World;

inline constexpr int kReplayFormatVersion = 1;

// A damaged or foreign replay; what() reads "<file>:<line>: <problem>".
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ReplayFrame {
    float seconds = 0;
    int focus = -1;  // -1 unchanged, else 0/1 before the frame
    int pause = -1;
    int screenWidth = 0, screenHeight = 0;  // 0: unchanged
    std::vector<QueuedInput> inputs;
    std::string text;
    std::vector<InputAction> widgets;
};

struct Replay {
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<ReplayFrame> frames;

    // The header entry `name`, or nullptr.
    const std::string* Find(const std::string& name) const;
    // Reads and checks a whole file; throws ReplayError.
    static Replay Load(const std::string& path);
    static Replay Parse(const std::string& text, const std::string& source);
    std::vector<float> FrameTimes() const;
};

// Writes the run to a file as it goes. Register it after the input system; it closes the file
// with the end line in Finish().
class ReplayRecorder final : public Subsystem {
  public:
    // False (with the reason in `error`) when the file cannot be written.
    bool Open(World& world, const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& header, std::string* error);
    // Hooks the scripted widget actions of a script player into the recording.
    void Observe(InputScriptPlayer& player);
    // Writes the end line and closes; false when any write failed.
    bool Finish(std::string* error);
    ~ReplayRecorder() override;

    void BeginFrame() override;
    void EndFrame() override;
    void ApplicationFocusChanged(bool focused) override { pendingFocus_ = focused ? 1 : 0; }
    void ApplicationPauseChanged(bool paused) override { pendingPause_ = paused ? 1 : 0; }

  private:
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintJsonString(const std::string& s);

    World* world_ = nullptr;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::int64_t frames_ = 0;
    int pendingFocus_ = -1, pendingPause_ = -1;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<InputAction> widgets_;  // this frame's, written at its end
};

// Feeds a replay's inputs into the world frame by frame. Register it where the script player
// of the recorded run was registered (after the input system), call Prime() before the first
// frame, and run the world with the replay's frame times.
class ReplayPlayer final : public Subsystem {
  public:
    ReplayPlayer(World& world, Replay replay);
    void Prime();
    void BeginFrame() override;
    void EndFrame() override;
    std::int64_t framesPlayed() const { return next_; }

  private:
    void Queue(const ReplayFrame& f);

    World* world_;
    Replay replay_;
    InputScriptPlayer widgets_;
    std::size_t next_ = 0;  // the frame now running
};

}  // namespace engine
