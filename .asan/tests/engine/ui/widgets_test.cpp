// Sliders, text fields, drop-down lists and toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Values are rounded first to whole steps and held within 0 to 100, so -5 gives 0 and 250 gives
// 100. The listener sees the rounded value, not the one passed in.
TEST_F(UiTest, WholeNumberSlidersSnapToIntegers) {
    Canvas* c = NewCanvas();
    Slider* s = ui_factory::CreateSlider(c->transform(), "music", 0, 100, true);
    s->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {500, 40});
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        float expect;
    } cases[] = {{42.4f, 42}, {42.6f, 43}, {-5, 0}, {250, 100}, {99.5f, 100}, {0.49f, 0}};
    for (const Case& k : cases) {
        s->SetValue(k.set);
        EXPECT_FLOAT_EQ(s->value(), k.expect) << k.set;
    }
    // 99.5 -> 100 repeats the value before it: no event for a value that did not change.
    EXPECT_EQ(seen, (std::vector<float>{42, 43, 0, 100, 0}));
    // Dragging lands on whole steps too: 37.3% of the way is 37.
    driver.Tap({100 + 500 * 0.373f, 120});
    // The slider spans x 100 to 600, so the tap at 286.5 is 186.5 / 500 of the way along.
    EXPECT_FLOAT_EQ(s->value(), 37);
    // The fill follows the value.
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.37f, 1e-5f);
    // The handle is placed by the same fraction as the fill, 37 / 100, taken from the snapped
    // value and not from the tapped 0.373.
    EXPECT_NEAR(s->handleRect->anchorMin.x, 0.37f, 1e-5f);
    // Narrowing the range clamps the value.
    s->maxValue = 20;
    // No SetValue call comes between the assignment and this read: lowering the maximum is enough
    // to bring 37 down to 20.
    EXPECT_FLOAT_EQ(s->value(), 20);
}

// The square covers 100 to 500 on both axes and each tap lies a quarter of the way from the side
// where its direction starts. Left to right, x 200 gives (200 - 100) / 400 = 0.25; right to left,
// x 400 gives (500 - 400) / 400 = 0.25. The vertical pair works the same way on y.
TEST_F(UiTest, SlidersRunInEveryDirection) {
    Canvas* c = NewCanvas();
    Slider* s = ui_factory::CreateSlider(c->transform(), "s", 0, 1, false);
    s->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {400, 400});
    struct Case {
        Slider::Direction d;
        Vector2 tap;
    } cases[] = {{Slider::Direction::LeftToRight, {200, 300}},
                 {Slider::Direction::RightToLeft, {400, 300}},
                 {Slider::Direction::BottomToTop, {300, 200}},
                 {Slider::Direction::TopToBottom, {300, 400}}};
    for (const Case& k : cases) {
        s->direction = k.d;
        driver.Tap(k.tap);
        EXPECT_NEAR(s->value(), 0.25f, 1e-4f) << static_cast<int>(k.d);
    }
}

// Builds one text field per test and records its two events apart: changes gets the text after
// each edit, ended gets the text when editing stops. Tests must call Focus() before typing, since
// keys go to the focused field.
class FieldTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* c = NewCanvas();
        field = ui_factory::CreateInputField(c->transform(), "name", "Your name");
        field->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {400, 60});
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    // The centre of the field, which covers 100 to 500 across and 100 to 160 up.
    void Focus() { driver.Tap({300, 130}); }

    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

// The limit counts characters, not bytes, and 0 means no limit. Pieces typed one after another
// share it: with a limit of 3, "ab" leaves room for one more, so "çd" adds the ç and loses the d.
TEST_F(FieldTest, TextPastTheLimitIsRefusedCountingCharacters) {
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string expect;
    } cases[] = {
        {3, {"héllo"}, "hél"},     // 2-byte letters count once
        {3, {"ab", "çd"}, "abç"},  // the second piece is cut
        {2, {"日本語"}, "日本"},   // 3-byte characters
        {2, {"😀😀😀"}, "😀😀"},        // 4-byte characters
        {5, {"a\nb\tc"}, "abc"},   // no control characters in one line
        {4,
         {"x\xff"
          "y"},
         "x\xEF\xBF\xBDy"},  // a malformed byte becomes U+FFFD
        {0, {"no limit at all"}, "no limit at all"},
    };
    for (const Case& k : cases) {
        // Clearing first keeps the previous case's text from using up this case's limit.
        field->SetTextWithoutNotify("");
        field->characterLimit = k.limit;
        Focus();
        for (const std::string& t : k.typed)
            driver.Type(t);
        EXPECT_EQ(field->text(), k.expect) << k.typed[0];
        // The visible text must match the stored one while the edit is still going on.
        EXPECT_EQ(field->textComponent->text(), k.expect);
        // Ends the edit, so the next case starts with a fresh press on an unfocused field.
        driver.Key(UiKey::Return);
    }
    // Typing into a full field changes nothing and reports nothing.
    field->characterLimit = 3;
    field->SetTextWithoutNotify("abc");
    Focus();
    // Drops what the cases above recorded; the emptiness check below then speaks for this one
    // keystroke.
    changes.clear();
    driver.Type("d");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(changes.empty());
    // Setting by code is cut at the limit too.
    field->SetText("wxyz");
    EXPECT_EQ(field->text(), "wxy");
}

// After "añb" the caret is at the end; Left puts it between ñ and b, and Backspace takes the ñ.
// The caret is then after the a, which is why ü lands in the middle.
TEST_F(FieldTest, EditingKeysWorkOnWholeCharacters) {
    Focus();
    driver.Type("añb");
    driver.Key(UiKey::Left);
    driver.Key(UiKey::Backspace);  // removes the two-byte ñ
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->caretPosition(), 1u);
    driver.Type("ü");
    EXPECT_EQ(field->text(), "aüb");
    // Delete removes the character after the caret, here the a, while Backspace below removes the
    // one before it, here the b.
    driver.Key(UiKey::Home);
    driver.Key(UiKey::Delete);
    EXPECT_EQ(field->text(), "üb");
    driver.Key(UiKey::End);
    driver.Key(UiKey::Backspace);
    EXPECT_EQ(field->text(), "ü");
    // Deletions report a change as typing does, and the last report carries the final text.
    EXPECT_EQ(changes.back(), "ü");
}

// Walks through two full edits and one refused focus. The order matters, as the second edit goes
// on from the text the first one left.
TEST_F(FieldTest, FocusComesWithAPressAndEndsWithReturnOrAPressElsewhere) {
    driver.Type("ignored");  // nothing has the focus yet
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(ui.wantsTextInput());
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.wantsTextInput());
    // Focus alone does not hide the placeholder; it goes when the field has text.
    EXPECT_TRUE(field->placeholder->enabled());
    driver.Type("Rider");
    EXPECT_FALSE(field->placeholder->enabled());
    driver.Key(UiKey::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ui.wantsTextInput());
    EXPECT_EQ(ended, (std::vector<std::string>{"Rider"}));
    Focus();
    driver.Type("s");
    driver.Tap({1000, 600});  // a press on nothing
    EXPECT_FALSE(field->isFocused());
    // The second edit kept "Rider" and added to it, and losing the focus to a press elsewhere
    // reports the end just as Return does.
    EXPECT_EQ(ended, (std::vector<std::string>{"Rider", "Riders"}));
    // A field that is not interactable ignores the press, so the focus stays off.
    field->interactable = false;
    Focus();
    EXPECT_FALSE(field->isFocused());
}

// Gives each test a drop-down with four options at indices 0 to 3. The listener is added after the
// options, so changes holds only what a test causes itself.
class DropdownTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* c = NewCanvas();
        dropdown = ui_factory::CreateDropdown(c->transform(), "country");
        dropdown->GetComponent<RectTransform>()->Place({0, 0}, {100, 500}, {300, 50});
        dropdown->AddOptions(std::vector<std::string>{"India", "Brazil", "Egypt", "Mexico"});
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnItemSelectsItAndCloses) {
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "India");
    driver.Click("country");
    ASSERT_TRUE(dropdown->isExpanded());
    // The list opens below, one item per option, each as tall as the drop-down.
    Vector2 item2 = driver.CentreOf("Dropdown List/Content/Item 2");
    EXPECT_NEAR(item2.x, 250, 0.5f);
    // Comes to 369: down from the drop-down's bottom edge at 500 by an offset of 6, past items 0
    // and 1 at 50 each, then half of item 2.
    EXPECT_NEAR(item2.y, 500 - 6 - 2 * 50 - 25, 0.5f);
    driver.Click("Item 2");
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text(), "Egypt");
    // Opening the list reports nothing; the choice reports its index once.
    EXPECT_EQ(changes, (std::vector<int>{2}));
    world.Frame(0.02f);  // the closed list is gone by the end of the frame
    // The list counts as closed at once, but its object is removed later, hence the frame run
    // before this lookup.
    EXPECT_EQ(ui.FindWidget("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, APressOutsideClosesTheListUnchanged) {
    driver.Click("country");
    driver.Tap({1200, 700});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(changes.empty());
    // While open, the list covers what is under it: the drop-down itself cannot be clicked.
    driver.Click("country");
    EXPECT_FALSE(ui.PressControl("country"));
}

// SetValue(9) is held to the last index, 3, and reported. SetValue(3) then changes nothing and is
// quiet, and SetValueWithoutNotify(1) moves the value and caption with no event, so one entry
// remains.
TEST_F(DropdownTest, ValuesSetByCodeAreClampedAndSameValuesAreQuiet) {
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 3);
    dropdown->SetValue(3);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{3}));
    EXPECT_EQ(dropdown->captionText->text(), "Brazil");
    dropdown->ClearOptions();
    dropdown->SetValue(2);
    // With no options left, 2 falls back to 0.
    EXPECT_EQ(dropdown->value(), 0);
    driver.Click("country");  // nothing to show
    EXPECT_FALSE(dropdown->isExpanded());
}

// The drop-down's bottom edge is at 40, while four items of 50 need 200 below it. The list
// therefore opens upwards from 40 + 50 = 90 and still ends below the screen's top at 720.
TEST_F(DropdownTest, ANearlyFullScreenListStillFits) {
    dropdown->GetComponent<RectTransform>()->anchoredPosition = {100, 40};  // near the bottom
    driver.Click("country");
    ASSERT_TRUE(dropdown->isExpanded());
    const UiRect r = ui_factory::RectOf(ui.FindWidget("Dropdown List/Content"))->screenRect();
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.yMax(), 720);
    EXPECT_NEAR(r.y, 90, 0.5f);  // opened upwards, from the drop-down's top
}

// A new toggle starts on, so two clicks report off and then on, and setting it on once more
// reports nothing.
TEST_F(UiTest, TogglesFlipOnClick) {
    Canvas* c = NewCanvas();
    Toggle* t = ui_factory::CreateToggle(c->transform(), "vibration", "Vibration");
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t->isOn());
    driver.Click("vibration");
    driver.Click("vibration");
    t->SetIsOn(true);  // already on: quiet
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    t->SetIsOnWithoutNotify(false);
    OverlayList overlay;
    // A change made without notifying still reaches the picture: after this draw the checkmark's
    // alpha is 0.
    ui.Draw(overlay);
    EXPECT_FLOAT_EQ(t->checkmark->canvasColor().a, 0);
}

}  // namespace
}  // namespace engine::test
