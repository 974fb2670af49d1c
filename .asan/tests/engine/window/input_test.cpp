/*
 * Feeds raw key, button, pointer and text events to an input system and checks what the game sees,
 * with no window involved. Most tests queue events, run a world frame and then look at two
 * outputs: the control names a listener has logged, and the Input queries and event lists for that
 * frame. The bindings stand between the two, turning keys and buttons into named controls. Reading
 * the log through Take() also empties it, so an expectation covers what happened since the
 * previous read. The last two tests need no frame: one has no input system at all, the other works
 * on a binding table alone.
 */
#include "engine/window/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/window/input_system.h"

namespace engine {
namespace {

// Writes both edges into one list as "jump down" or "jump up", so a comparison checks their order
// as well as their names.
class Recorder final : public ControlListener {
  public:
    void OnControlDown(const std::string& c) override { log.push_back(c + " down"); }
    void OnControlUp(const std::string& c) override { log.push_back(c + " up"); }
    std::vector<std::string> log;
};

// Owns the world, the input system and the recorder, and joins them by address in the constructor.
// Nothing reaches the recorder until Frame() runs the world.
class InputTest : public ::testing::Test {
  protected:
    InputTest() {
        world.AddSubsystem(&input);
        input.AddControlListener(&recorder);
    }
    // Only queues the event; a Frame() call must follow before its effect is checked.
    void Key(KeyCode k, bool down) { input.state().QueueKey(k, down); }
    void Frame() { world.Frame(0.02f); }
    // Hands over the log and leaves it empty in one step, ready for the next check.
    std::vector<std::string> Take() { return std::exchange(recorder.log, {}); }

    World world;
    InputSystem input;
    Recorder recorder;
};

using Log = std::vector<std::string>;

// Follows one key through press, hold and release. A control reports its edges only, so the middle
// frame is silent, while IsControlHeld stays true from one edge to the other.
TEST_F(InputTest, KeyPressAndReleaseArriveAsTheControlsDownAndUp) {
    Key(KeyCode::Space, true);
    Frame();
    EXPECT_EQ(Take(), (Log{"jump down"}));
    EXPECT_TRUE(input.IsControlHeld("jump"));
    ASSERT_EQ(input.controlEvents().size(), 1u);
    EXPECT_EQ(*input.controlEvents()[0].name, "jump");
    EXPECT_TRUE(input.controlEvents()[0].down);
    Frame();
    EXPECT_TRUE(Take().empty());  // held: nothing new
    // The event list belongs to a single frame and does not carry the press over.
    EXPECT_TRUE(input.controlEvents().empty());
    Key(KeyCode::Space, false);
    Frame();
    EXPECT_EQ(Take(), (Log{"jump up"}));
    EXPECT_FALSE(input.IsControlHeld("jump"));
}

// Presses and releases each key within one frame, so both edges must arrive in order and nothing
// stays held for the next case.
TEST_F(InputTest, DefaultBindingsCoverEveryControl) {
    struct Case {
        KeyCode key;
        const char* control;
    } cases[] = {
        {KeyCode::RightArrow, "accelerate"},
        {KeyCode::W, "accelerate"},
        {KeyCode::LeftArrow, "brake"},
        {KeyCode::S, "brake"},
        {KeyCode::A, "leanBack"},
        {KeyCode::Q, "leanBack"},
        {KeyCode::D, "leanForward"},
        {KeyCode::E, "leanForward"},
        {KeyCode::Space, "jump"},
        {KeyCode::LeftShift, "nitro"},
        {KeyCode::RightShift, "nitro"},
        {KeyCode::Escape, "pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)));
        Key(c.key, true);
        Key(c.key, false);
        Frame();
        EXPECT_EQ(Take(), (Log{std::string(c.control) + " down", std::string(c.control) + " up"}));
    }
    Key(KeyCode::Z, true);  // unbound
    Frame();
    EXPECT_TRUE(Take().empty());
    // A key with no binding is silent for listeners but still visible to a direct key query.
    EXPECT_TRUE(Input::GetKey(KeyCode::Z));
}

// Right arrow and W both drive accelerate. The second press adds no down and the first release
// gives no up, because W still holds the control; only releasing W ends it.
TEST_F(InputTest, TwoKeysOnOneControlHoldItUntilTheLastLetsGo) {
    Key(KeyCode::RightArrow, true);
    Frame();
    Key(KeyCode::W, true);
    Frame();
    Key(KeyCode::RightArrow, false);
    Frame();
    EXPECT_EQ(Take(), (Log{"accelerate down"}));
    EXPECT_TRUE(input.IsControlHeld("accelerate"));
    Key(KeyCode::W, false);
    Frame();
    EXPECT_EQ(Take(), (Log{"accelerate up"}));
}

TEST_F(InputTest, GamepadButtonsDriveTheSameControls) {
    input.state().QueueButton(GamepadButton::A, true);
    input.state().QueueButton(GamepadButton::RightTrigger, true);
    Frame();
    // The log follows the order in which the buttons were queued.
    EXPECT_EQ(Take(), (Log{"jump down", "accelerate down"}));
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    input.state().QueueButton(GamepadButton::A, false);
    Frame();
    // The trigger is still held, so releasing A ends jump and leaves accelerate alone.
    EXPECT_EQ(Take(), (Log{"jump up"}));
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::A));
}

// GetKeyDown and GetKeyUp are true only in the frame of the edge, while GetKey follows the held
// state between them.
TEST_F(InputTest, KeyStatesAcrossFrames) {
    Key(KeyCode::D, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D));
    Key(KeyCode::D, true);  // a repeat while held changes nothing
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    Key(KeyCode::D, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D));
    // A tap inside one frame is seen as both edges, and ends released.
    Key(KeyCode::E, true);
    Key(KeyCode::E, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    // D and E are both bound to leanForward, which gives two pairs. The repeated press of D added
    // no third down.
    EXPECT_EQ(Take(),
              (Log{"leanForward down", "leanForward up", "leanForward down", "leanForward up"}));
}

// Holds a key, a button and a finger at the same time, then drops them all with one call that
// shows its effect in the next frame.
TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    Key(KeyCode::W, true);
    input.state().QueueButton(GamepadButton::A, true);
    input.state().QueuePointer(0, PointerPhase::Down, {10, 10}, true);
    Frame();
    // Throws away the downs, so the check below sees only the releases.
    Take();
    input.state().ReleaseAll();
    Frame();
    EXPECT_EQ(Take(), (Log{"accelerate up", "jump up"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    // The finger ends with Cancel and not Up, which lets a receiver tell an interrupted touch from
    // a finished one.
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Cancel);
}

// Space is held as jump when the table changes, so the next frame ends jump, the name its
// listeners heard go down. The new name is used from the next real press on.
TEST_F(InputTest, RebindingReleasesHeldControlsUnderTheirOldNames) {
    Key(KeyCode::Space, true);
    Frame();
    Take();
    BindingTable t;
    t.Bind(KeyCode::Space, "fire");
    input.SetBindings(t);
    Frame();
    EXPECT_EQ(Take(), (Log{"jump up"}));
    Key(KeyCode::Space, false);  // its down was under the old table: no stray "fire up"
    Frame();
    EXPECT_TRUE(Take().empty());
    Key(KeyCode::Space, true);
    Frame();
    EXPECT_EQ(Take(), (Log{"fire down"}));
}

TEST_F(InputTest, AThrowingListenerIsLoggedAndOthersStillHear) {
    struct Thrower final : ControlListener {
        void OnControlDown(const std::string&) override { throw std::runtime_error("boom"); }
        void OnControlUp(const std::string&) override {}
    } thrower;
    // The recorder is taken off and added again behind the thrower, so the exception comes before
    // its turn.
    input.RemoveControlListener(&recorder);
    input.AddControlListener(&thrower);
    input.AddControlListener(&recorder);
    Key(KeyCode::Space, true);
    Frame();
    EXPECT_EQ(Take(), (Log{"jump down"}));
    // The thrower is a local object, so it must be unregistered before it goes out of scope and
    // leaves the input system with a dead address.
    input.RemoveControlListener(&thrower);
}

TEST_F(InputTest, SeveralFingersAtOnceEachWithItsOwnId) {
    InputState& s = input.state();
    s.QueuePointer(0, PointerPhase::Down, {100, 200}, true);
    s.QueuePointer(1, PointerPhase::Down, {900, 150}, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).pointerId, 0);
    EXPECT_EQ(Input::GetTouch(1).pointerId, 1);
    ASSERT_EQ(Input::pointerEvents().size(), 2u);

    s.QueuePointer(1, PointerPhase::Move, {910, 160}, true);
    s.QueuePointer(0, PointerPhase::Up, {100, 200}, true);
    s.QueuePointer(7, PointerPhase::Move, {1, 1}, true);  // never touched: ignored
    Frame();
    const auto& ev = Input::pointerEvents();
    // Three events were queued and two remain, in queue order and not by id: finger 1 comes first.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].pointerId, 1);
    EXPECT_EQ(ev[0].phase, PointerPhase::Move);
    // The distance from the finger's last position: 910 - 900 and 160 - 150.
    EXPECT_EQ(ev[0].delta, Vector2(10, 10));
    EXPECT_TRUE(ev[0].pressed);
    EXPECT_EQ(ev[1].pointerId, 0);
    EXPECT_EQ(ev[1].phase, PointerPhase::Up);
    EXPECT_FALSE(ev[1].pressed);
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes an index into the current touches, not a pointer id. With finger 0 gone,
    // finger 1 is at index 0, and index 1 is out of range.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(910, 160));
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

// Each pointer event carries the pressed state of its own moment. In the second frame the move
// still reads as pressed, although the button is up by the end of that frame.
TEST_F(InputTest, MouseButtonsAndHover) {
    InputState& s = input.state();
    s.QueuePointer(kLeftMouseId, PointerPhase::Move, {5, 5}, false);
    s.QueuePointer(kLeftMouseId, PointerPhase::Down, {5, 5}, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_FALSE(Input::pointerEvents()[0].pressed);  // a hover
    EXPECT_TRUE(Input::pointerEvents()[1].pressed);
    s.QueuePointer(kLeftMouseId, PointerPhase::Move, {25, 5}, false);
    s.QueuePointer(kLeftMouseId, PointerPhase::Up, {25, 5}, false);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(25, 5));
    EXPECT_TRUE(Input::pointerEvents()[0].pressed);  // a drag
    // Measured from the previous frame's x: 25 - 5 = 20.
    EXPECT_EQ(Input::pointerEvents()[0].delta, Vector2(20, 0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Pieces queued before one frame are joined in order, and the text lasts for that frame only.
TEST_F(InputTest, TypedTextArrivesAsTheFramesText) {
    InputState& s = input.state();
    EXPECT_FALSE(s.textInputWanted());
    s.SetTextInputWanted(true);
    s.QueueText("h\xc3\xa9");
    s.QueueText("llo");
    Frame();
    EXPECT_EQ(s.text(), "h\xc3\xa9llo");
    Frame();
    EXPECT_EQ(s.text(), "");
}

TEST(InputWithoutSystemTest, NothingIsPressedAndTheAccelerometerReadsZero) {
    // Stops here if an input system is still registered, since the queries below would then read
    // it instead of their defaults.
    ASSERT_EQ(InputSystem::active(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::pointerEvents().empty());
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
}

// A key belongs to one control at a time: binding Space to nitro takes it away from jump.
TEST(BindingTableTest, RebindingAKeyMovesIt) {
    BindingTable t = BindingTable::Defaults();
    EXPECT_EQ(t.KeysFor("jump"), (std::vector<KeyCode>{KeyCode::Space}));
    t.Bind(KeyCode::Space, "nitro");
    EXPECT_TRUE(t.KeysFor("jump").empty());
    // ControlOf gives a number that controlName turns into the name; -1 stands for an unbound key.
    EXPECT_EQ(t.controlName(t.ControlOf(KeyCode::Space)), "nitro");
    t.Unbind(KeyCode::Space);
    EXPECT_EQ(t.ControlOf(KeyCode::Space), -1);
    // Buttons are bound apart from keys, so the default for pause is still there.
    EXPECT_EQ(t.ButtonsFor("pause"), (std::vector<GamepadButton>{GamepadButton::Start}));
}

}  // namespace
}  // namespace engine
