// Hit testing: which widget a touch lands on.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Checks which object Raycast returns for a screen point, and that clicks and named presses agree
// with it. SetUp gives every test two overlapping boxes on one canvas, and each test changes
// order, visibility or shape and asks again. Points from 200 to 300 on both axes lie in both
// boxes, so the answer there shows which one is on top. Most changes are followed by a Raycast
// with no frame in between, so hit testing has to see them at once.
class HitTest : public UiTest {
  protected:
    // Two overlapping boxes: "under" at 100..300, "over" (a later sibling) at 200..400.
    void SetUp() override {
        canvas = NewCanvas();
        under = Box(canvas->transform(), "under", 100, 100, 200, 200);
        over = Box(canvas->transform(), "over", 200, 200, 200, 200);
    }
    Canvas* canvas = nullptr;
    UiImage* under = nullptr;
    UiImage* over = nullptr;
};

TEST_F(HitTest, TheLaterSiblingIsOnTop) {
    EXPECT_EQ(ui.Raycast({150, 150}), under->gameObject());
    EXPECT_EQ(ui.Raycast({250, 250}), over->gameObject());  // both cover it
    EXPECT_EQ(ui.Raycast({350, 350}), over->gameObject());
    EXPECT_EQ(ui.Raycast({50, 50}), nullptr);
    // Being first among the siblings puts it below "under", which now wins the shared area.
    over->transform()->SetAsFirstSibling();
    EXPECT_EQ(ui.Raycast({250, 250}), under->gameObject());
}

TEST_F(HitTest, ChildrenAreOnTopOfTheirParent) {
    UiImage* child = Box(under->transform(), "child", 0, 0, 50, 50);  // at the parent's corner
    EXPECT_EQ(ui.Raycast({120, 120}), child->gameObject());
}

TEST_F(HitTest, WhatCannotTakeTouchesIsPassedThrough) {
    const Vector2 p{250, 250};
    // The lambdas capture nothing, which is what lets them convert to plain function pointers; the
    // box is therefore handed in as an argument.
    struct Case {
        const char* what;
        void (*hide)(UiImage* over);
        void (*show)(UiImage* over);
    } cases[] = {
        {"raycastTarget off", [](UiImage* o) { o->raycastTarget = false; },
         [](UiImage* o) { o->raycastTarget = true; }},
        {"graphic disabled", [](UiImage* o) { o->SetEnabled(false); },
         [](UiImage* o) { o->SetEnabled(true); }},
        {"object hidden", [](UiImage* o) { o->gameObject()->SetActive(false); },
         [](UiImage* o) { o->gameObject()->SetActive(true); }},
        {"group lets touches through",
         [](UiImage* o) { o->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [](UiImage* o) { o->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
    };
    for (const Case& c : cases) {
        c.hide(over);
        EXPECT_EQ(ui.Raycast(p), under->gameObject()) << c.what;
        // Each case must undo itself, as the next one starts from "over" being on top. The group
        // case adds its CanvasGroup in hide and only looks it up in show.
        c.show(over);
        EXPECT_EQ(ui.Raycast(p), over->gameObject()) << c.what;
    }
}

TEST_F(HitTest, AHiddenParentHidesItsWholeSubtree) {
    GameObject* group = ui_factory::CreateObject("group", canvas->transform());
    // With no margins the group's rect equals the canvas, so the position of "inner" can be read
    // as canvas coordinates.
    group->GetComponent<RectTransform>()->Stretch();
    UiImage* inner = Box(group->transform(), "inner", 200, 200, 50, 50);
    EXPECT_EQ(ui.Raycast({210, 210}), inner->gameObject());
    // Only the group is switched off; the flag of "inner" itself is not touched.
    group->SetActive(false);
    EXPECT_EQ(ui.Raycast({210, 210}), over->gameObject());
    EXPECT_FALSE(ui.PressControl("inner"));  // nor can a key reach it
}

TEST_F(HitTest, HigherSortingOrderCanvasesAreOnTop) {
    Canvas* popup = NewCanvas(5);
    UiImage* cover = Box(popup->transform(), "cover", 0, 0, 1280, 720);
    EXPECT_EQ(ui.Raycast({150, 150}), cover->gameObject());
    // Now behind the first canvas, the cover is still hit wherever that canvas has no widget, as
    // at (10, 10).
    popup->sortingOrder = -1;
    EXPECT_EQ(ui.Raycast({150, 150}), under->gameObject());
    EXPECT_EQ(ui.Raycast({10, 10}), cover->gameObject());
    popup->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
}

TEST_F(HitTest, ALabelPassesItsTouchToTheButtonItSitsOn) {
    Button* b = ui_factory::CreateButton(canvas->transform(), "Play", "Play");
    b->GetComponent<RectTransform>()->Place({0, 0}, {600, 100}, {200, 80});
    Text* label = b->GetComponentInChildren<Text>();
    label->raycastTarget = true;  // even a label that takes touches
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The raycast reports the label itself; the click gets to the button because the button is the
    // label's parent.
    EXPECT_EQ(ui.Raycast({700, 140}), label->gameObject());
    driver.Tap({700, 140});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, RotatedWidgetsAreHitWhereTheyAppear) {
    UiImage* bar = Box(canvas->transform(), "bar", 600, 300, 200, 20);
    RectTransform* rt = bar->GetComponent<RectTransform>();
    rt->pivot = {0.5f, 0.5f};
    // Moving the pivot to the middle and the position to (700, 310) keeps the bar at x 600 to 800,
    // y 300 to 320. Turned by 90 degrees about that point it covers x 690 to 710, y 210 to 410, so
    // (790, 310) falls outside and (700, 400) inside.
    rt->anchoredPosition = {700, 310};  // centre at (700, 310)
    EXPECT_EQ(ui.Raycast({790, 310}), bar->gameObject());
    bar->transform()->SetLocalEulerAngles({0, 0, 90});  // now standing upright
    EXPECT_EQ(ui.Raycast({790, 310}), nullptr);
    EXPECT_EQ(ui.Raycast({700, 400}), bar->gameObject());
}

}  // namespace
}  // namespace engine::test
