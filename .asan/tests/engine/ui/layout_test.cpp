// Layout: anchors, pivots and canvas scaling at several screen shapes.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct ScreenCase {
    int w, h;
    float scale;    // expected pixels per canvas unit with the default (expand) scaling
    float canvasW;  // expected canvas size in units
    float canvasH;
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutTest, AnchoredWidgetsFollowTheirCornersAtEveryAspect) {
    const ScreenCase sc = GetParam();
    ui.SetScreenSize(sc.w, sc.h);
    Canvas* canvas = NewCanvas();
    const float s = sc.scale;
    const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
    EXPECT_NEAR(canvas->scale(), s, 1e-4f);
    EXPECT_NEAR(canvas->size().x, sc.canvasW, 0.01f);
    EXPECT_NEAR(canvas->size().y, sc.canvasH, 0.01f);

    Transform* root = canvas->transform();
    // Bottom-right corner button, 30 units in from both edges.
    auto* corner = ui_factory::CreateObject("corner", root)->GetComponent<RectTransform>();
    corner->Place({1, 0}, {-30, 30}, {130, 130});
    ExpectRect(corner->screenRect(), W - 160 * s, 30 * s, 130 * s, 130 * s);

    // A centred panel a little below the middle.
    auto* panel = ui_factory::CreateObject("panel", root)->GetComponent<RectTransform>();
    panel->Place({0.5f, 0.5f}, {0, -10}, {620, 470});
    ExpectRect(panel->screenRect(), W / 2 - 310 * s, H / 2 - 245 * s, 620 * s, 470 * s);

    // Stretched with margins: left 10, bottom 20, right 30, top 40.
    auto* fill = ui_factory::CreateObject("fill", root)->GetComponent<RectTransform>();
    fill->Stretch(10, 20, 30, 40);
    ExpectRect(fill->screenRect(), 10 * s, 20 * s, W - 40 * s, H - 60 * s);

    // A child pinned to the top-right corner of the panel, pivot at its own top-right.
    auto* badge =
        ui_factory::CreateObject("badge", panel->transform())->GetComponent<RectTransform>();
    badge->Place({1, 1}, {-8, -8}, {40, 20});
    ExpectRect(badge->screenRect(), W / 2 + (310 - 48) * s, H / 2 + (225 - 28) * s, 40 * s, 20 * s);
    // Its own rect is around its pivot, in canvas units.
    ExpectRect(badge->rect(), -40, -20, 40, 20);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1280, 720, 1.0f, 1280, 720},
                                           ScreenCase{1920, 1080, 1.5f, 1280, 720},
                                           ScreenCase{2400, 1080, 1.5f, 1600, 720},   // 20:9 phone
                                           ScreenCase{1024, 768, 0.8f, 1280, 960}));  // 4:3 tablet

TEST_F(UiTest, MatchModesBlendWidthAndHeight) {
    Canvas* c = NewCanvas();
    c->screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    struct Case {
        float match;
        int w, h;
        float scale;
    } cases[] = {
        {0, 2560, 720, 2.0f},            // width only
        {1, 2560, 720, 1.0f},            // height only
        {0.5f, 2560, 720, 1.41421356f},  // halfway in log space: sqrt(2 * 1)
        {0.5f, 1280, 720, 1.0f},
    };
    for (const Case& k : cases) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFor(k.w, k.h), k.scale, 1e-4f) << k.match << " " << k.w;
    }
    c->screenMatchMode = Canvas::ScreenMatchMode::Shrink;
    EXPECT_NEAR(c->ScaleFor(2560, 720), 2.0f, 1e-4f);
    c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    c->scaleFactor = 3;
    EXPECT_NEAR(c->ScaleFor(2560, 720), 3.0f, 1e-4f);
}

TEST_F(UiTest, TransformRotationAndScaleTurnAboutThePivot) {
    Canvas* canvas = NewCanvas();
    auto* needle =
        ui_factory::CreateObject("needle", canvas->transform())->GetComponent<RectTransform>();
    needle->anchorMin = needle->anchorMax = {0.5f, 0.5f};
    needle->pivot = {0.5f, 0};
    needle->sizeDelta = {10, 100};
    Vector2 c[4];
    needle->GetScreenCorners(c);
    EXPECT_NEAR(c[1].y, 460, 0.01f);  // points up, from the centre

    // A negative turn about Z is clockwise on screen: the needle then points right.
    needle->transform()->SetLocalEulerAngles({0, 0, -90});
    needle->GetScreenCorners(c);
    const Vector2 tip = (c[1] + c[2]) * 0.5f;
    EXPECT_NEAR(tip.x, 740, 0.01f);
    EXPECT_NEAR(tip.y, 360, 0.01f);

    needle->transform()->SetLocalEulerAngles({0, 0, 0});
    needle->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(needle->screenRect(), 630, 360, 20, 200);
    // A child inherits the parent's map.
    auto* cap = ui_factory::CreateObject("cap", needle->transform())->GetComponent<RectTransform>();
    cap->Place({0.5f, 1}, {0, 0}, {10, 10});
    ExpectRect(cap->screenRect(), 630, 540, 20, 20);
}

TEST_F(UiTest, OffsetsRoundTripThroughAnchoredPositionAndSize) {
    Canvas* canvas = NewCanvas();
    auto* rt = ui_factory::CreateObject("r", canvas->transform())->GetComponent<RectTransform>();
    const Vector2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 0.25f}};
    for (Vector2 pv : pivots) {
        rt->pivot = pv;
        rt->SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f}, {5, 6}, {-7, -8});
        EXPECT_EQ(rt->offsetMin(), Vector2(5, 6));
        EXPECT_EQ(rt->offsetMax(), Vector2(-7, -8));
        // Anchors span 512 x 576 units; the offsets trim 12 and 14 from that.
        ExpectRect(rt->screenRect(), 0.2f * 1280 + 5, 0.1f * 720 + 6, 0.4f * 1280 - 12,
                   0.8f * 720 - 14);
        rt->SetOffsetMin({1, 2});
        EXPECT_EQ(rt->offsetMin(), Vector2(1, 2));
        EXPECT_EQ(rt->offsetMax(), Vector2(-7, -8));
    }
}

TEST_F(UiTest, ObjectsOutsideACanvasHaveNoRect) {
    GameObject* loose = ui_factory::CreateObject("loose", nullptr);
    ExpectRect(loose->GetComponent<RectTransform>()->rect(), 0, 0, 0, 0);
    Vector2 centre;
    EXPECT_FALSE(ui.ScreenCenter(*loose, centre));
}

}  // namespace
}  // namespace engine::test
