// Keyboard and gamepad focus: the nearest reachable button in the pressed direction takes it,
// covered and greyed buttons are skipped, and the press goes through like a finger's.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/ui_navigator.h"
#include "engine/window/input_system.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

class NavigatorTest : public UiTest {
  protected:
    NavigatorTest() {
        world.AddSubsystem(&input);
        Canvas* canvas = NewCanvas(0);
        // Top row A B C, bottom row D E F; C is under a pop-up, F is greyed out.
        const std::pair<const char*, Vector2> places[] = {{"A", {100, 500}}, {"B", {500, 500}},
                                                          {"C", {900, 500}}, {"D", {100, 150}},
                                                          {"E", {500, 150}}, {"F", {900, 150}}};
        for (const auto& [name, at] : places) {
            Button* b = ui_factory::CreateButton(canvas->transform(), name, name);
            b->GetComponent<RectTransform>()->Place({0, 0}, at, {200, 80});
            b->onClick.AddListener([this, n = std::string(name)] { ++clicks[n]; });
            buttons[name] = b;
        }
        buttons["F"]->interactable = false;
        Box(NewCanvas(5)->transform(), "pop-up", 850, 450, 300, 200);
        nav = GameObject::Create("navigator")->AddComponent<UiNavigator>();
        world.Frame(0.016f);
    }
    void Key(KeyCode k) {
        input.state().QueueKey(k, true);
        input.state().QueueKey(k, false);
        world.Frame(0.016f);
    }
    std::string Focused() const {
        return nav->focused() ? nav->focused()->gameObject()->name() : "";
    }

    InputSystem input;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
    UiNavigator* nav = nullptr;
};

TEST_F(NavigatorTest, FocusMovesToTheNearestReachableButtonInThatDirection) {
    struct Case {
        const char* from;
        Vector2 direction;
        const char* to;  // the same as `from` when nothing lies that way
    };
    const Case cases[] = {
        {"A", {1, 0}, "B"}, {"A", {0, -1}, "D"}, {"D", {1, 0}, "E"}, {"E", {0, 1}, "B"},
        {"B", {1, 0}, "B"},  // C is covered and F is greyed: nothing to the right
        {"E", {1, 0}, "E"}, {"A", {-1, 0}, "A"}, {"A", {0, 1}, "A"}, {"B", {-1, 0}, "A"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(nav->Focus(buttons[c.from])) << c.from;
        nav->Move(c.direction);
        EXPECT_EQ(Focused(), c.to) << "from " << c.from;
    }
    EXPECT_FALSE(nav->Focus(buttons["C"]));
    EXPECT_FALSE(nav->Focus(buttons["F"]));
}

TEST_F(NavigatorTest, KeysShowTheFocusThenPressTheButtonLikeAFinger) {
    EXPECT_EQ(nav->focused(), nullptr);
    Key(KeyCode::Return);  // the first key only shows the focus on the first button
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(nav->frameVisible());
    EXPECT_TRUE(clicks.empty());
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "B");
    Key(KeyCode::Return);
    EXPECT_EQ(clicks["B"], 1);
    input.state().QueueButton(GamepadButton::DpadDown, true);
    world.Frame(0.016f);
    input.state().QueueButton(GamepadButton::DpadDown, false);
    input.state().QueueButton(GamepadButton::A, true);
    world.Frame(0.016f);
    EXPECT_EQ(Focused(), "E");
    EXPECT_EQ(clicks["E"], 1);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(NavigatorTest, BackKeysCancelAndPointersHideTheFrame) {
    int cancels = 0;
    nav->onCancel.AddListener([&] { ++cancels; });
    Key(KeyCode::Escape);
    input.state().QueueButton(GamepadButton::B, true);
    world.Frame(0.016f);
    EXPECT_EQ(cancels, 2);
    Key(KeyCode::DownArrow);
    EXPECT_TRUE(nav->frameVisible());
    input.state().QueuePointer(-1, PointerPhase::Down, {5, 5}, false);
    input.state().QueuePointer(-1, PointerPhase::Up, {5, 5}, false);
    world.Frame(0.016f);
    EXPECT_FALSE(nav->frameVisible());
}

TEST_F(NavigatorTest, AFocusedButtonThatGoesAwayHandsTheFocusOn) {
    ASSERT_TRUE(nav->Focus(buttons["E"]));
    buttons["E"]->gameObject()->SetActive(false);
    EXPECT_FALSE(nav->Submit());
    nav->preferred = {buttons["C"], buttons["D"]};  // C is covered: D is the first that can
    nav->Move({1, 0});                              // starts again from the preferred button
    EXPECT_EQ(Focused(), "D");
    // With the frame showing, the focus moves on by itself (a press that changed the screen).
    buttons["D"]->gameObject()->SetActive(false);
    world.Frame(0.016f);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(nav->frameVisible());
}

}  // namespace
}  // namespace engine::test
