// The replay file: what it keeps of a frame reads back exactly, and damaged or foreign files are
// refused with their line.
#include "engine/run/replay.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::test {
namespace {

// The hex floats are exact binary values: 0x1.1111111111111p-6 is 1/60 as a double, 0x1.4p+9 is
// 1.25 * 512 = 640 and 0x1.68p+8 is 1.40625 * 256 = 360. The second frame line ends in CR LF, so a
// carriage return before the newline must not spoil the number.
TEST(ReplayFormat, ReadsEveryRecordExactly) {
    const Replay r = Replay::Parse(
        "stuntbike-replay 1\n"
        "header game \"0.1.0\"\n"
        "header prefsData \"{\\\"cash\\\":5, \\\"name\\\":\\\"a b\\\"}\"\n"
        "frame 0x1.1111111111111p-6\n"
        "screen 1920 1080\n"
        "focus 0\n"
        "key 44 1\n"
        "pointer -1 2 0x1.4p+9 0x1.68p+8 1\n"
        "text \"\\u00e9 \\\"x\\\"\"\n"
        "widget 4 1 0 0x0p+0 0x0p+0 \"Pause Panel/Resume\"\n"
        "frame 0x1p-5\r\n"
        "end 2\n",
        "ride.rpl");
    // Fatal, because the checks below index into the frames.
    ASSERT_EQ(r.frames.size(), 2u);
    ASSERT_NE(r.Find("prefsData"), nullptr);
    EXPECT_EQ(*r.Find("prefsData"), "{\"cash\":5, \"name\":\"a b\"}");
    EXPECT_EQ(r.Find("seed"), nullptr);
    const ReplayFrame& f = r.frames[0];
    EXPECT_EQ(f.seconds, static_cast<float>(1.0 / 60.0));  // the hex float is exact
    EXPECT_EQ(f.screenWidth, 1920);
    EXPECT_EQ(f.focus, 0);
    // No pause record was given, so the field reads -1, which keeps "not recorded" apart from a
    // recorded 0 such as the focus above.
    EXPECT_EQ(f.pause, -1);
    ASSERT_EQ(f.inputs.size(), 2u);
    EXPECT_EQ(f.inputs[0].kind, QueuedInput::Kind::Key);
    EXPECT_EQ(f.inputs[0].code, 44);
    EXPECT_TRUE(f.inputs[0].down);
    EXPECT_EQ(f.inputs[1].pointer.phase, PointerPhase::Up);
    EXPECT_EQ(f.inputs[1].pointer.position, Vector2(640, 360));
    EXPECT_TRUE(f.inputs[1].pointer.isTouch);
    EXPECT_EQ(f.text, "\xc3\xa9 \"x\"");
    ASSERT_EQ(f.widgets.size(), 1u);
    EXPECT_EQ(f.widgets[0].kind, InputAction::Kind::Key);
    EXPECT_EQ(f.widgets[0].keyMode, InputAction::KeyMode::Down);
    EXPECT_EQ(f.widgets[0].argument, "Pause Panel/Resume");
    EXPECT_EQ(r.FrameTimes(), (std::vector<float>{static_cast<float>(1.0 / 60.0), 1.0f / 32}));
}

TEST(ReplayFormat, DamagedOrForeignFilesAreRefusedNamingTheLine) {
    const std::string head = "stuntbike-replay 1\nframe 0x1p-6\n";
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"", "an empty file is not a replay"},
        {"{\"json\": true}\n", "ride.rpl:1: not a replay file"},
        {"stuntbike-replay 2\nend 0\n", "ride.rpl:1: replay format 2; this game reads format 1"},
        {head, "the replay ends early"},
        {head + "end 3\n", "ride.rpl:3: the end line counts 3 frames, the file holds 1"},
        {head + "end 1\nframe 0x1p-6\n", "ride.rpl:4: records after the end line"},
        {"stuntbike-replay 1\nkey 4 1\nend 0\n", "ride.rpl:2: 'key' before the first frame"},
        {head + "warp 9\nend 1\n", "ride.rpl:3: unknown record 'warp'"},
        {head + "pointer 0 7 0 0 0\nend 1\n", "ride.rpl:3: bad pointer phase '7'"},
        {head + "key 44 1 extra\nend 1\n", "ride.rpl:3: unexpected"},
        {head + "key 9999 1\nend 1\n", "ride.rpl:3: bad code '9999'"},
        {"stuntbike-replay 1\nframe nan\nend 1\n", "ride.rpl:2: bad frame length 'nan'"},
        {"stuntbike-replay 1\nframe -0x1p-6\nend 1\n", "ride.rpl:2: a negative frame length"},
        {head + "text unquoted\nend 1\n", "ride.rpl:3: bad text (a JSON string)"},
        {"stuntbike-replay 1\nheader seed \"1\nend 0\n", "ride.rpl:2: bad header value"},
    };
    for (const Case& c : cases) {
        // Only ReplayError counts as a refusal; another exception type would leave the loop and
        // fail the test.
        try {
            Replay::Parse(c.text, "ride.rpl");
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << e.what() << "\nexpected: " << c.says;
        }
    }
}

}  // namespace
}  // namespace engine::test
