// Named controls: what key and gamepad bindings, test drivers and scripts press.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/window/input_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class NamedControlTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = NewCanvas();
        UiImage* img = Box(canvas->transform(), "accelerate", 1100, 30, 130, 130);
        accelerate = img->gameObject()->AddComponent<EventTrigger>();
        accelerate->onPointerDown.AddListener([this](const PointerEventData& d) {
            forward = true;
            lastPointer = d.pointerId;
        });
        accelerate->onPointerUp.AddListener([this](const PointerEventData&) { forward = false; });
        nitro = ui_factory::CreateButton(canvas->transform(), "N2O", "N2O");
        nitro->GetComponent<RectTransform>()->Place({1, 0}, {-40, 200}, {90, 90});
        nitro->onClick.AddListener([this] { ++nitroClicks; });
    }
    Canvas* canvas = nullptr;
    EventTrigger* accelerate = nullptr;
    Button* nitro = nullptr;
    bool forward = false;
    int lastPointer = 0;
    int nitroClicks = 0;
};

// A key bound to "accelerate" does what a finger on that widget does: down on press, up on
// release; a key bound to a button clicks it.
TEST_F(NamedControlTest, AKeyActsLikeAFingerOnTheWidgetOfItsName) {
    EXPECT_TRUE(ui.PressControl("accelerate"));
    EXPECT_TRUE(forward);
    EXPECT_EQ(accelerate->heldCount(), 1);
    EXPECT_TRUE(ui.PressControl("accelerate"));  // key repeat: still one press
    EXPECT_EQ(accelerate->heldCount(), 1);
    EXPECT_TRUE(ui.ReleaseControl("accelerate"));
    EXPECT_FALSE(forward);
    EXPECT_FALSE(ui.ReleaseControl("accelerate"));  // not held any more

    EXPECT_TRUE(ui.PressControl("N2O"));
    EXPECT_TRUE(nitro->isPressed());  // the pressed look shows while the key is down
    EXPECT_EQ(nitroClicks, 0);
    ui.ReleaseControl("N2O");
    EXPECT_EQ(nitroClicks, 1);
    EXPECT_TRUE(ui.ClickControl("N2O"));
    EXPECT_EQ(nitroClicks, 2);
}

TEST_F(NamedControlTest, KeysAndFingersHoldTheSameWidgetSideBySide) {
    driver.Down(3, {1165, 95});  // a finger on accelerate
    EXPECT_EQ(lastPointer, 3);
    ui.PressControl("accelerate");  // and the key
    EXPECT_NE(lastPointer, 3);      // the key is a pointer of its own
    EXPECT_EQ(accelerate->heldCount(), 2);
    driver.Up(3, {1165, 95});
    EXPECT_EQ(accelerate->heldCount(), 1);
    ui.ReleaseControl("accelerate");
    EXPECT_EQ(accelerate->heldCount(), 0);
}

TEST_F(NamedControlTest, CoveredHiddenOrUnknownWidgetsCannotBePressed) {
    EXPECT_FALSE(ui.PressControl("no such widget"));
    EXPECT_THROW(driver.Press("no such widget"), std::runtime_error);

    Canvas* pause = NewCanvas(10);  // a pause screen over everything
    Box(pause->transform(), "shade", 0, 0, 1280, 720);
    EXPECT_FALSE(ui.PressControl("accelerate"));
    EXPECT_FALSE(ui.ClickControl("N2O"));
    EXPECT_EQ(nitroClicks, 0);
    pause->gameObject()->SetActive(false);
    EXPECT_TRUE(ui.ClickControl("N2O"));

    nitro->gameObject()->SetActive(false);
    EXPECT_FALSE(ui.ClickControl("N2O"));
    EXPECT_EQ(nitroClicks, 1);
}

TEST_F(NamedControlTest, PathsPickOneOfSeveralWidgetsWithTheSameName) {
    GameObject* panelA = ui_factory::CreateObject("PanelA", canvas->transform());
    GameObject* panelB = ui_factory::CreateObject("PanelB", canvas->transform());
    panelA->GetComponent<RectTransform>()->Place({0, 0}, {100, 400}, {200, 100});
    panelB->GetComponent<RectTransform>()->Place({0, 0}, {400, 400}, {200, 100});
    int a = 0, b = 0;
    ui_factory::CreateButton(panelA->transform(), "Play", "A")->onClick.AddListener([&] { ++a; });
    ui_factory::CreateButton(panelB->transform(), "Play", "B")->onClick.AddListener([&] { ++b; });
    driver.Click("PanelA/Play");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    driver.Click("Play");  // the name alone: the topmost one
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(ui.ClickControl("PanelC/Play"));
}

// The window's input system feeds the interface: keys through the binding table, the mouse
// and fingers as pointers.
class BoundInputTest : public NamedControlTest {
  protected:
    void SetUp() override {
        NamedControlTest::SetUp();
        jump = ui_factory::CreateButton(canvas->transform(), "jump", "Jump");
        jump->GetComponent<RectTransform>()->Place({1, 0}, {-200, 200}, {90, 90});
        jump->onClick.AddListener([this] { ++jumps; });
        world.RemoveSubsystem(&ui);  // input first, then the interface, as a runner sets up
        world.AddSubsystem(&input);
        world.AddSubsystem(&ui);
    }
    void TearDown() override {
        NamedControlTest::TearDown();
        world.RemoveSubsystem(&input);
    }
    void Key(KeyCode k, bool down) {
        input.state().QueueKey(k, down);
        world.Frame(0.02f);
    }
    InputSystem input{BindingTable::Defaults()};
    Button* jump = nullptr;
    int jumps = 0;
};

TEST_F(BoundInputTest, BoundKeysPressTheWidgetsOfTheirControls) {
    Key(KeyCode::W, true);  // W drives "accelerate"
    EXPECT_TRUE(forward);
    Key(KeyCode::RightArrow, true);  // so does the right arrow: still one press
    EXPECT_EQ(accelerate->heldCount(), 1);
    Key(KeyCode::W, false);
    EXPECT_TRUE(forward);  // the arrow still holds it
    Key(KeyCode::RightArrow, false);
    EXPECT_FALSE(forward);
    Key(KeyCode::Space, true);  // Space drives "jump": a button clicks on release
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(jump->isPressed());
    Key(KeyCode::Space, false);
    EXPECT_EQ(jumps, 1);
}

TEST_F(BoundInputTest, TheMouseAndFingersArriveAsPointers) {
    input.state().QueuePointer(kLeftMouseId, PointerPhase::Down, {1165, 95}, false);
    input.state().QueuePointer(0, PointerPhase::Down, {1035, 245}, true);  // on jump
    world.Frame(0.02f);
    EXPECT_TRUE(forward);
    EXPECT_TRUE(jump->isPressed());
    input.state().QueuePointer(0, PointerPhase::Up, {1035, 245}, true);
    input.state().QueuePointer(kRightMouseId, PointerPhase::Down, {1165, 95}, false);
    world.Frame(0.02f);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(accelerate->heldCount(), 1);  // the right button presses nothing
    input.state().ReleaseAll();             // focus lost: everything held is let go
    world.Frame(0.02f);
    EXPECT_FALSE(forward);
}

TEST_F(BoundInputTest, WhileTypingKeysEditTheTextInsteadOfRiding) {
    InputField* field = ui_factory::CreateInputField(canvas->transform(), "name", "");
    field->GetComponent<RectTransform>()->Place({0, 1}, {20, -20}, {300, 60});
    driver.Click("name");
    ASSERT_TRUE(ui.wantsTextInput());
    ui.HandleTextInput("ab");
    Key(KeyCode::W, true);  // part of a name, not the throttle
    EXPECT_FALSE(forward);
    Key(KeyCode::Backspace, true);
    EXPECT_EQ(field->text(), "a");
    Key(KeyCode::Return, true);
    EXPECT_FALSE(ui.wantsTextInput());
    Key(KeyCode::W, false);
    Key(KeyCode::W, true);
    EXPECT_TRUE(forward);
}

}  // namespace
}  // namespace engine::test
