// The demo screen: every widget, legible and reachable at the common landscape sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_demo.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Checks the demo screen at four landscape sizes for placement, text fit and working controls.
// DemoTest sets the size, builds the demo and runs one frame before each test, which then reaches
// widgets by name or through the pointers kept in demo. Overlap uses strict comparisons, so two
// rects that merely share an edge count as apart. The last test takes its size from the render
// system instead and counts overlay vertices.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class DemoTest : public UiTest, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        ui.SetScreenSize(GetParam().first, GetParam().second);
        demo = BuildUiDemo();
        world.Frame(0.02f);
    }
    UiDemo demo;
};

TEST_P(DemoTest, ControlsAreOnScreenApartAndReachable) {
    const float W = static_cast<float>(GetParam().first), H = static_cast<float>(GetParam().second);
    const std::vector<std::string> controls = {"left", "right", "brake",      "accelerate",
                                               "N2O",  "jump",  "pauseButton"};
    std::vector<UiRect> rects;
    for (const std::string& name : controls) {
        GameObject* o = ui.FindWidget(name);
        ASSERT_NE(o, nullptr) << name;
        // screenRect is in pixels, like W and H; the width check further down divides by the
        // canvas scale to get back to canvas units. At a scale of 1.5, 72 units are 108 pixels.
        const UiRect r = ui_factory::RectOf(o)->screenRect();
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.xMax(), W) << name;
        EXPECT_LE(r.yMax(), H) << name;
        // Big enough for a thumb: at least 72 canvas units across (about 9 mm on a 5.5 inch
        // phone).
        EXPECT_GE(r.width / demo.canvas->scale(), 71.9f) << name;
        // rects runs parallel to controls, and r is added only after this loop, so a widget is
        // never compared with itself. The seven names give 21 pairs.
        for (std::size_t i = 0; i < rects.size(); ++i)
            EXPECT_FALSE(Overlap(r, rects[i])) << name << " overlaps " << controls[i];
        rects.push_back(r);
        EXPECT_TRUE(ui.ClickControl(name)) << name << " is covered";
    }
}

TEST_P(DemoTest, EveryTextFitsItsRect) {
    ASSERT_NE(Font::Default(), nullptr);
    OverlayList overlay;
    ui.Draw(overlay);
    std::vector<Text*> texts;
    demo.canvas->gameObject()->GetComponentsInChildren<Text>(texts);
    // Without this floor the loop below would pass on an empty list.
    ASSERT_GT(texts.size(), 10u);
    for (Text* t : texts) {
        if (t->text().empty() || !t->isActiveAndEnabled()) continue;
        const UiRect ink = t->inkBounds();
        // rect() is in canvas units around the widget's own pivot, not in screen pixels, so the
        // tolerance means the same at every screen size.
        const UiRect r = ui_factory::RectOf(t->gameObject())->rect();
        const float tol = 2;  // glyph edges may touch the rect
        EXPECT_GE(ink.x, r.x - tol) << t->text();
        EXPECT_LE(ink.xMax(), r.xMax() + tol) << t->text();
        EXPECT_GE(ink.y, r.y - tol - 6) << t->text();  // descenders may dip below a tight rect
        EXPECT_LE(ink.yMax(), r.yMax() + tol) << t->text();
    }
}

TEST_P(DemoTest, TheControlsReportWhatTheyDo) {
    driver.Press("accelerate");
    EXPECT_EQ(demo.status->text(), "accelerate held");
    driver.Press("left");  // a second control while the first is held
    driver.Release("left");
    // The press and release of "left" must leave the hold on accelerate alone.
    EXPECT_EQ(demo.accelerate->heldCount(), 1);
    driver.Release("accelerate");
    EXPECT_EQ(demo.status->text(), "accelerate released");
    const float before = demo.gauge->fillAmount;
    driver.Click("N2O");
    EXPECT_EQ(demo.status->text(), "nitro!");
    EXPECT_LT(demo.gauge->fillAmount, before);
    // This fails only if the click is accepted and the widget is also interactable; either one
    // being false is enough.
    EXPECT_FALSE(ui.ClickControl("Locked") && demo.locked->IsInteractable());
    driver.Click("OK");
    EXPECT_EQ(demo.status->text(), "OK clicked");
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2400, 1080}, std::pair{1024, 768}));

TEST_F(UiTest, TheInterfaceDrawsIntoTheFrameOverlayOnlyWhenSomeoneLooks) {
    RenderSystem& rs = RenderSystem::Of(world);
    ui.SetScreenSize(0, 0);  // follow the render system's screen
    rs.SetScreenSize(1920, 1080);
    BuildUiDemo();
    world.Frame(0.02f);
    EXPECT_EQ(rs.nullRenderer().lastOverlayVertices(), 0);  // headless: nothing is built
    // Recording affects the frames that follow, so another frame has to run before the vertex
    // count is read.
    rs.nullRenderer().SetRecording(true);
    world.Frame(0.02f);
    EXPECT_GT(rs.nullRenderer().lastOverlayVertices(), 1000);
    EXPECT_EQ(ui.screenWidth(), 1920);
    EXPECT_NEAR(ui_factory::RectOf(ui.FindWidget("accelerate"))->screenRect().xMax(), 1920 - 45,
                0.01f);
}

}  // namespace
}  // namespace engine::test
