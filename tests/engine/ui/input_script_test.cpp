// The input script format and its player on a running world.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/run/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/window/input_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Parses input scripts into timed actions and plays them on a running world. The player tests
// build a few widgets whose listeners record each event with its frame number, let the player run
// as a subsystem in frames of 0.1 s, then compare the recorded events, the failure count and the
// log. A malformed script is refused with an exception while parsing, whereas an action that
// cannot be carried out during play is counted and the script goes on.
TEST(InputScriptFormat, ParsesEveryAction) {
    const InputScript s = InputScript::Parse(
        "# the first ride\n"
        "\n"
        "1.0 down accelerate\n"
        "  3.5   up accelerate  \n"
        "4 click Pause Panel/Resume Button\n"
        "5.0 text \"Rider 1\"\n"
        "5.1 text plain words\n"
        "5.5 key return\n"
        "5.6 key space down\n"
        "6 tap 640 360\n"
        "6.5 pointer move 2 10.5 20\r\n");
    const auto& a = s.actions();
    ASSERT_EQ(a.size(), 9u);
    using K = InputAction::Kind;
    EXPECT_EQ(a[0].kind, K::Down);
    EXPECT_EQ(a[0].argument, "accelerate");
    EXPECT_EQ(a[0].line, 3);
    EXPECT_DOUBLE_EQ(a[1].time, 3.5);
    EXPECT_EQ(a[1].argument, "accelerate");
    // A widget name takes the rest of the line, inner spaces and slashes included; only the blanks
    // around it are trimmed, as with "accelerate" above.
    EXPECT_EQ(a[2].argument, "Pause Panel/Resume Button");
    // Surrounding quotes are removed, and text without quotes is taken as it stands.
    EXPECT_EQ(a[3].argument, "Rider 1");
    EXPECT_EQ(a[4].argument, "plain words");
    // A key with neither "down" nor "up" after it means both, one after the other.
    EXPECT_EQ(a[5].keyMode, InputAction::KeyMode::PressAndRelease);
    EXPECT_EQ(a[6].keyMode, InputAction::KeyMode::Down);
    EXPECT_EQ(a[7].kind, K::Tap);
    EXPECT_EQ(a[7].position, Vector2(640, 360));
    EXPECT_EQ(a[8].kind, K::PointerMove);
    EXPECT_EQ(a[8].pointerId, 2);
    // This line ends in a carriage return and a newline, and the last number must still parse.
    EXPECT_EQ(a[8].position, Vector2(10.5f, 20));
    EXPECT_EQ(a[8].line, 11);
}

// Byte positions count from 1 within the line, not within the whole text: "2 key " is six bytes,
// so the bad one after it is byte 7 although a line comes before it.
TEST(InputScriptFormat, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"1.0 down a\nsoon click b\n", 2, "'soon' is not a time"},
        {"-1 click b", 1, "is not a time"},
        {"nan click b", 1, "is not a time"},
        {"1.0", 1, "missing action"},
        {"# ok\n\n2 press b", 3, "unknown action 'press'"},
        {"1 click", 1, "needs a widget name"},
        {"1 key", 1, "needs a key name"},
        {"1 key space sideways", 1, "is not 'down' or 'up'"},
        {"1 tap 10", 1, "needs a screen position"},
        {"1 tap 10 20 30", 1, "unexpected '30'"},
        {"1 pointer hover 1 2 3", 1, "pointer phase 'hover'"},
        {"1 pointer down x 2 3", 1, "'x' is not a pointer id"},
        {"1 key Bogus", 1, "unknown key 'Bogus'"},
        {"1 click N2O\n2 key \xff", 2, "byte 7 is not UTF-8"},
        {"1 text caf\xc3", 1, "byte 11 is not UTF-8"},
        {"1 click \xed\xa0\x80", 1, "byte 9 is not UTF-8"},  // a surrogate
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "ride.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            const std::string what = e.what();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test, for example for "ride.txt:2: ".
            EXPECT_EQ(what.rfind("ride.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(InputScriptFormat, AMissingFileIsAnError) {
    EXPECT_THROW(InputScript::Load("no/such/input.txt"), InputScriptError);
    // On Linux a file stream may open a folder and fail only on reading, so this is a separate
    // case from a missing path.
    EXPECT_THROW(InputScript::Load(::testing::TempDir()), InputScriptError);  // a folder
    const std::string path = ::testing::TempDir() + "ui_input_script.txt";
    {
        // The inner scope closes the stream, which writes the line out before the file is loaded.
        std::ofstream f(path);
        f << "0.5 click N2O\n";
    }
    EXPECT_EQ(InputScript::Load(path).actions().size(), 1u);
    std::remove(path.c_str());
}

// Holds one widget for each kind of action: an image that reports down and up, a button that
// reports clicks, and a text field. The listeners share one list, so it also shows the order of
// events across widgets.
class ScriptPlayerTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* c = NewCanvas();
        UiImage* img = Box(c->transform(), "accelerate", 1100, 30, 130, 130);
        auto* t = img->gameObject()->AddComponent<EventTrigger>();
        t->onPointerDown.AddListener([this](const PointerEventData&) { Note("down"); });
        t->onPointerUp.AddListener([this](const PointerEventData&) { Note("up"); });
        Button* b = ui_factory::CreateButton(c->transform(), "N2O", "N2O");
        b->onClick.AddListener([this] { Note("nitro"); });
        field = ui_factory::CreateInputField(c->transform(), "Name", "name");
        field->GetComponent<RectTransform>()->Place({0, 1}, {20, -20}, {300, 60});
    }
    // Stamps the event with the current frame, so a press during the tenth frame is recorded as
    // "down@10".
    void Note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(world.clock().frameCount));
    }
    // Runs frames of 0.1 s until the player is done (or a bound).
    void Run(InputScriptPlayer& player, int maxFrames = 200) {
        // The player belongs to the calling test, so it is registered only while the frames run
        // and taken out again before it goes out of scope. The bound ends the loop for a script
        // that repeats.
        world.AddSubsystem(&player);
        for (int i = 0; i < maxFrames && !player.finished(); ++i)
            world.Frame(0.1f);
        world.RemoveSubsystem(&player);
    }
    InputField* field = nullptr;
    std::vector<std::string> events;
};

TEST_F(ScriptPlayerTest, AScriptDrivesTheWidgetsOnTime) {
    InputScriptPlayer player(world, InputScript::Parse("1.0 down accelerate\n"
                                                       "3.5 up accelerate\n"
                                                       "2.0 click N2O\n"  // out of order is fine
                                                       "4.0 click UI/Name\n"));
    Run(player);
    // 0.1 s frames: one second is frame 10.
    EXPECT_EQ(events, (std::vector<std::string>{"down@10", "nitro@20", "up@35"}));
    // A failed action still counts as played, so the player finishes despite the click that found
    // nothing.
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.failureCount(), 1);  // there is no "UI/Name" path
}

TEST_F(ScriptPlayerTest, ARepeatedScriptPlaysEachLapAtItsOwnTimes) {
    InputScriptPlayer player(world, InputScript::Parse("0.5 click N2O\n"
                                                       "1.0 down accelerate\n"
                                                       "1.5 up accelerate\n"));
    // Each lap shifts the script by two seconds: the click at 0.5 s comes again at 2.5 s and 4.5
    // s, frames 25 and 45.
    player.SetRepeat(2.0);
    // The 45 frames end on the third lap's click, before its press would fall due at frame 50.
    Run(player, 45);
    EXPECT_EQ(events, (std::vector<std::string>{"nitro@5", "down@10", "up@15", "nitro@25",
                                                "down@30", "up@35", "nitro@45"}));
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.failureCount(), 0);
}

// The click gives the field the focus that the later lines need. Backspace removes the "x", and
// return ends the edit, which must be announced exactly once with the final text.
TEST_F(ScriptPlayerTest, TextAndKeysGoToTheFocusedField) {
    InputScriptPlayer player(world, InputScript::Parse("0.1 click Name\n"
                                                       "0.2 text \"Rider 1x\"\n"
                                                       "0.3 key backspace\n"
                                                       "0.4 key return\n"));
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Run(player);
    EXPECT_EQ(field->text(), "Rider 1");
    EXPECT_EQ(ended, (std::vector<std::string>{"Rider 1"}));
    EXPECT_EQ(player.failureCount(), 0);
}

TEST_F(ScriptPlayerTest, UnreachableWidgetsAndUnboundKeysAreLoggedAndSkipped) {
    LogCapture log;
    // Keeps the expected messages out of the test output. The setting is global, so it is switched
    // back on after the run.
    log::SetStderr(false);
    InputScriptPlayer player(world, InputScript::Parse("0.1 click Missing\n"
                                                       "0.2 up accelerate\n"
                                                       "0.3 key space\n"
                                                       "0.4 text lost\n"
                                                       "0.5 click N2O\n"));
    Run(player);
    log::SetStderr(true);
    // Four of the five lines fail, each for a reason of its own: no such widget, a release without
    // a press, a key bound to nothing and text without a focused field.
    EXPECT_EQ(player.failureCount(), 4);
    EXPECT_TRUE(log.Contains("input script line 1: no widget 'Missing' to click"));
    EXPECT_TRUE(log.Contains("input script line 2: 'accelerate' was not held"));
    EXPECT_TRUE(log.Contains("input script line 3: key 'space' has no binding"));
    EXPECT_TRUE(log.Contains("input script line 4: no text field has the focus"));
    EXPECT_EQ(events, (std::vector<std::string>{"nitro@5"}));  // the run went on
}

TEST_F(ScriptPlayerTest, KeysGoThroughTheInputSystemsBindings) {
    InputSystem input;  // W drives "accelerate" by default
    // Subsystems run in the order they were added, so the interface is taken out and added again
    // to place it after the input system.
    world.RemoveSubsystem(&ui);
    world.AddSubsystem(&input);
    world.AddSubsystem(&ui);
    InputScriptPlayer player(world, InputScript::Parse("0.1 key W down\n"
                                                       "0.5 key w up\n"));
    world.AddSubsystem(&player);  // after the input system: keys apply a frame later
    // Run() would stop as soon as the player finishes in frame 5, one frame before the release
    // reaches the widget, so the frames are counted out here. The two spellings "W" and "w" must
    // mean the same key.
    for (int i = 0; i < 8; ++i)
        world.Frame(0.1f);
    world.RemoveSubsystem(&player);
    world.RemoveSubsystem(&input);
    EXPECT_EQ(events, (std::vector<std::string>{"down@2", "up@6"}));
    EXPECT_EQ(player.failureCount(), 0);
}

TEST_F(ScriptPlayerTest, AKeyHandlerReceivesKeysAsTheBindingTableWould) {
    InputScriptPlayer player(world, InputScript::Parse("0.1 key w down\n"
                                                       "0.5 key w up\n"
                                                       "0.6 key space\n"));
    // A binding table: "w" holds accelerate, "space" clicks the nitro.
    player.SetKeyHandler([this](std::string_view key, bool down) {
        // Keys outside the table map to null and are ignored.
        const char* control = key == "w" ? "accelerate" : key == "space" ? "N2O" : nullptr;
        if (!control) return;
        if (down)
            ui.PressControl(control);
        else
            ui.ReleaseControl(control);
    });
    Run(player);
    // The handler calls the interface directly, so events land in the frame of their script time,
    // without the one frame delay of the test above. The single "key space" line delivers press
    // and release together, which makes a click in frame 6.
    EXPECT_EQ(events, (std::vector<std::string>{"down@1", "up@5", "nitro@6"}));
}

}  // namespace
}  // namespace engine::test
