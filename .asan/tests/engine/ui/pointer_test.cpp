// Pointer dispatch: presses, releases, clicks, several fingers, handler lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// The in-level controls as the bike's input uses them: flags set on press, cleared on
// release.
class ControlsTest : public UiTest {
  protected:
    // The controls are 130 units square: accelerate spans x 1100 to 1230, left 30 to 160 and right
    // 180 to 310, so no point belongs to two of them.
    void SetUp() override {
        Canvas* c = NewCanvas();
        accelerate = Hold(c, "accelerate", 1100, 30, &forward);
        left = Hold(c, "left", 30, 30, &backlean);
        right = Hold(c, "right", 180, 30, &frontlean);
    }
    // The handlers copy the pointer, not the flag, so it must point at something that outlives the
    // widget's use, here a member of the fixture. The trigger is returned so that tests can read
    // heldCount.
    EventTrigger* Hold(Canvas* c, const std::string& name, float x, float y, bool* flag) {
        UiImage* img = Box(c->transform(), name, x, y, 130, 130);
        auto* t = img->gameObject()->AddComponent<EventTrigger>();
        t->onPointerDown.AddListener([flag](const PointerEventData&) { *flag = true; });
        t->onPointerUp.AddListener([flag](const PointerEventData&) { *flag = false; });
        return t;
    }
    // Takes the same lower left corner that was passed to Hold and adds half of the 130 unit side.
    static Vector2 Centre(float x, float y) { return {x + 65, y + 65}; }

    EventTrigger* accelerate = nullptr;
    EventTrigger* left = nullptr;
    EventTrigger* right = nullptr;
    bool forward = false, backlean = false, frontlean = false;
};

TEST_F(ControlsTest, TwoFingersHoldTwoControlsIndependently) {
    driver.Down(1, Centre(1100, 30));  // finger 1 holds accelerate
    EXPECT_TRUE(forward);
    driver.Down(2, Centre(30, 30));  // finger 2 leans back
    EXPECT_TRUE(forward);
    EXPECT_TRUE(backlean);
    driver.Up(2, Centre(30, 30));
    EXPECT_FALSE(backlean);
    EXPECT_TRUE(forward) << "releasing the lean must not release accelerate";
    driver.Down(2, Centre(180, 30));  // and leans forward
    EXPECT_TRUE(frontlean);
    // This goes to (1195, 115), still within the button's x 1100 to 1230 and y 30 to 160.
    driver.Move(1, Centre(1100, 30) + Vector2(30, 20));  // finger 1 wobbles on the button
    driver.Up(2, Centre(180, 30));
    EXPECT_TRUE(forward);
    EXPECT_FALSE(frontlean);
    driver.Up(1, Centre(1100, 30));
    EXPECT_FALSE(forward);
}

TEST_F(ControlsTest, ReleaseGoesToThePressedWidgetWhereverTheFingerIs) {
    driver.Down(0, Centre(1100, 30));
    driver.Move(0, {640, 360});
    // The release point is far from the button, yet its handler must run, or forward would stay
    // set after the finger has gone.
    driver.Up(0, {640, 360});  // slid off before lifting
    EXPECT_FALSE(forward);
    EXPECT_EQ(accelerate->heldCount(), 0);
}

TEST_F(ControlsTest, TwoFingersOnOneControlEachReleaseOnce) {
    driver.Down(1, Centre(1100, 30));
    driver.Down(2, Centre(1100, 30) + Vector2(20, 0));
    // The count is per pointer: lifting one finger takes it to 1, and the control is free only at
    // 0.
    EXPECT_EQ(accelerate->heldCount(), 2);
    driver.Up(1, Centre(1100, 30));
    EXPECT_EQ(accelerate->heldCount(), 1);
    driver.Up(2, Centre(1100, 30));
    EXPECT_EQ(accelerate->heldCount(), 0);
}

TEST_F(ControlsTest, CancelReleasesEveryHeldPointer) {
    driver.Down(1, Centre(1100, 30));
    driver.Press("left");
    // One hold comes from a finger and the other from a named press. Cancelling has to run the
    // release handlers of both, since only those clear the flags.
    ui.CancelAllPointers();
    EXPECT_FALSE(forward);
    EXPECT_FALSE(backlean);
    EXPECT_FALSE(ui.IsPointerDown(1));
    EXPECT_FALSE(ui.IsControlHeld("left"));
}

TEST_F(ControlsTest, AWidgetHiddenWhileHeldGetsNoRelease) {
    driver.Down(1, Centre(1100, 30));
    // Hiding the widget parts the two records of the press: heldCount drops to 0, but a flag that
    // only onPointerUp clears stays set. Code that hides a held control has to reset such a flag
    // itself.
    accelerate->gameObject()->SetActive(false);
    driver.Up(1, Centre(1100, 30));
    EXPECT_TRUE(forward);  // the handler never ran: the hidden widget took no release
    EXPECT_EQ(accelerate->heldCount(), 0);
}

class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* c = NewCanvas();
        button = ui_factory::CreateButton(c->transform(), "N2O", "N2O");
        button->GetComponent<RectTransform>()->Place({0, 0}, {500, 300}, {200, 100});
    }
    Button* button = nullptr;
    // The centre of the button, which covers x 500 to 700 and y 300 to 400.
    const Vector2 inside{600, 350};
};

TEST_F(ButtonTest, AClickNeedsPressAndReleaseOnTheButton) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    driver.Tap(inside);
    EXPECT_EQ(clicks, 1);
    driver.Down(0, inside);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    driver.Up(0, {100, 100});  // released elsewhere: no click
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    driver.Down(0, {100, 100});  // pressed elsewhere, released on it: no click either
    driver.Up(0, inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ANonInteractableButtonIsGreyedAndDoesNotClick) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    driver.Tap(inside);
    EXPECT_EQ(clicks, 0);
    // The state already reads Disabled before any draw; only the colour waits for the draw pass.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    OverlayList overlay;
    ui.Draw(overlay);  // the draw pass applies the look
    const Color grey = button->colors.disabledColor;
    EXPECT_EQ(button->graphic()->canvasColor(), grey);
    button->interactable = true;
    driver.Down(0, inside);
    ui.Draw(overlay);
    // Compared after a single draw with no frame run in between, so the new colour has to apply in
    // full at once.
    EXPECT_EQ(button->graphic()->canvasColor(), button->colors.pressedColor);
    driver.Up(0, inside);
    EXPECT_EQ(clicks, 1);
    // A group above can switch the whole subtree off.
    button->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    // The button's own interactable flag is still true here; the group on the canvas object alone
    // stops the click.
    driver.Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheHandlerListCanBeReplacedAndInvokedByCode) {
    std::vector<std::string> calls;
    button->onClick.AddListener([&] { calls.push_back("old"); });
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("first"); });
    const ListenerId second = button->onClick.AddListener([&] { calls.push_back("second"); });
    // Invoke calls the listeners directly, in the order they were added, with no pointer or press
    // involved.
    button->onClick.Invoke();  // as a nitro pad clicks the nitro button
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    button->onClick.RemoveListener(second);
    driver.Click("N2O");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(ButtonTest, HandlersMayChangeTheListWhileItRuns) {
    int a = 0, b = 0, late = 0;
    // Declared ahead of the first handler, which captures it by reference. It gets its real value
    // once b is added below, before the first Invoke.
    ListenerId idB = 0;
    button->onClick.AddListener([&] {
        ++a;
        button->onClick.RemoveListener(idB);           // b is skipped this time already
        button->onClick.AddListener([&] { ++late; });  // runs from the next click on
    });
    idB = button->onClick.AddListener([&] { ++b; });
    button->onClick.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(late, 0);
    // The list is now a and one late handler. This pass runs both, and the second late handler
    // that a adds has to wait, so late is 1 and not 2. Removing idB again finds nothing and must
    // do no harm.
    button->onClick.Invoke();
    EXPECT_EQ(late, 1);

    int selfRemoving = 0;
    ListenerId self = 0;
    self = button->onClick.AddListener([&] {
        ++selfRemoving;
        // The handler empties the list that holds it while it is still running, so the list must
        // let a running handler finish.
        button->onClick.RemoveAllListeners();
    });
    (void)self;
    button->onClick.Invoke();
    // Nothing is left to call: the pass before also dropped the late handler that a had just
    // added.
    button->onClick.Invoke();
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(ButtonTest, AThrowingHandlerIsLoggedAndTheGameGoesOn) {
    LogCapture log;
    // Keeps the expected error out of the test output. The local variable log does not hide the
    // namespace here, because a name before :: is looked up only among namespaces and types.
    log::SetStderr(false);
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    driver.Tap(inside);
    log::SetStderr(true);
    EXPECT_TRUE(log.Contains("boom"));
    // The press has to be cleared even though the click handler threw, or the button would stay
    // stuck in its pressed look.
    EXPECT_FALSE(button->isPressed());
    int clicks = 0;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++clicks; });
    driver.Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ALostReleaseNeverClicksTwice) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    driver.Down(0, inside);
    driver.Down(0, inside);  // the platform lost the first release
    // Two downs with the same pointer id count as one press, so a single up both clicks once and
    // lets the button go.
    driver.Up(0, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(UiTest, DragsBeginPastTheThresholdExceptForSliders) {
    Canvas* c = NewCanvas();
    Slider* s = ui_factory::CreateSlider(c->transform(), "slider", 0, 10, false);
    s->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {400, 40});
    float last = -1;
    int changes = 0;
    s->onValueChanged.AddListener([&](float v) {
        last = v;
        ++changes;
    });
    // The slider runs from x 100 to 500 for values 0 to 10, which is 40 pixels per unit: x 300
    // gives 200 / 40 = 5, and x 304 gives 5.1.
    driver.Down(0, {100 + 200, 120});  // the middle: 5
    EXPECT_FLOAT_EQ(s->value(), 5);
    driver.Move(0, {100 + 204, 120});  // 4 pixels: a slider follows at once
    EXPECT_NEAR(s->value(), 5.1f, 1e-4f);
    driver.Move(0, {900, 120});  // past the end: clamped
    driver.Up(0, {900, 120});
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_FLOAT_EQ(last, 10);
    // One change for the press and one for each move; the release at x 900 leaves the value at 10
    // and reports nothing.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace engine::test
