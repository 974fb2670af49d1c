// What images and texts draw: fills, slices, glyphs, wrapping and alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/overlay_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Draws the interface into an OverlayList and measures the geometry that comes out: summed
// triangle area, bounding box, vertex and line counts. The image and text fixtures each put one
// widget on a canvas; a test changes its fields and calls Draw() again, so later checks build on
// the settings left by earlier ones. Coordinates grow to the right and upwards. The UTF-8 decoder
// and the font loader are tested directly, without a canvas.
float TriangleArea(const OverlayList& o) {
    float area = 0;
    const auto& v = o.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// The box starts inside out, so the first vertex sets both corners. With no vertices it stays
// inside out, so a caller needs a draw that emits something.
UiRect Bounds(const OverlayList& o) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const OverlayVertex& v : o.vertices()) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return UiRect::MinMax(lo, hi);
}

// The malformed cases pin how many replacement characters come out, not just that decoding
// survives. The overlong pair, the surrogate and the value past U+10FFFF each count one per byte:
// 2, 3 and 4.
TEST(Utf8, DecodesCountsAndSteps) {
    struct Case {
        std::string s;
        std::size_t length;
        char32_t first;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, U'a'},
        {"é", 1, U'é'},
        {"日本", 2, U'日'},
        {"😀x", 2, U'😀'},
        {"\xC3", 1, utf8::kReplacement},              // cut short
        {"\xC0\xAF", 2, utf8::kReplacement},          // overlong '/'
        {"\xED\xA0\x80", 3, utf8::kReplacement},      // a surrogate
        {"\xF4\x90\x80\x80", 4, utf8::kReplacement},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Length(c.s), c.length) << c.s;
        // An empty string has no first code point, so only its length is checked.
        if (!c.s.empty()) {
            std::size_t pos = 0;
            EXPECT_EQ(utf8::Next(c.s, pos), c.first) << c.s;
        }
    }
    // The characters take 1, 2, 3 and 4 bytes, so they start at bytes 0, 1, 3 and 6 of 10.
    // Character 2 is therefore at offset 3, and stepping back from the end lands on 6, then on 3.
    const std::string s = "aé日😀";
    EXPECT_EQ(utf8::OffsetOf(s, 2), 3u);
    EXPECT_EQ(utf8::Previous(s, s.size()), 6u);
    EXPECT_EQ(utf8::Previous(s, 6), 3u);
    // Encoding the same four code points again has to give back identical bytes, one character for
    // each encoded length.
    std::string out;
    for (char32_t cp : {U'a', U'é', U'日', U'😀'})
        utf8::Append(out, cp);
    EXPECT_EQ(out, s);
}

// One image on one canvas. Its rect spans x 100 to 300 and y 100 to 200, with the centre at (200,
// 150); the expected numbers in the tests below come from these edges.
class ImageTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = NewCanvas();
        image = Box(canvas->transform(), "img", 100, 100, 200, 100);  // 20000 px²
    }
    // Each call starts from a new list, so the vertices of an earlier draw never add to the
    // measured area or bounds.
    OverlayList Draw() {
        OverlayList o;
        ui.Draw(o);
        return o;
    }
    Canvas* canvas = nullptr;
    UiImage* image = nullptr;
};

// The fill amount is a share of the full turn; the area follows where the wedge meets the
// rect's corners: eighths of a square, quarters of any rect.
TEST_F(ImageTest, RadialFillCoversItsShareOfTheTurn) {
    image->type = UiImage::Type::Filled;
    image->fillMethod = UiImage::FillMethod::Radial360;
    struct Case {
        Vector2 size;
        std::vector<float> amounts;
    } cases[] = {
        {{200, 200}, {0, 0.125f, 0.25f, 0.375f, 0.625f, 0.875f, 1.0f, 1.5f}},
        {{200, 100}, {0, 0.25f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Only the area is compared in this loop, so it does not matter where the resized rect
        // ends up.
        image->GetComponent<RectTransform>()->sizeDelta = c.size;
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false})
                for (float amount : c.amounts) {
                    image->fillOrigin = origin;
                    image->fillClockwise = clockwise;
                    image->fillAmount = amount;
                    // For the 200 by 100 rect an amount of 0.25 must cover 5000. The amount 1.5 is
                    // compared with the full rect, which requires the fill to stop at one whole
                    // turn. Overlapping triangles would be summed twice and miss the target.
                    EXPECT_NEAR(TriangleArea(Draw()), c.size.x * c.size.y * std::min(amount, 1.0f),
                                1.0f)
                        << c.size.x << " " << origin << clockwise << amount;
                }
    }
    // Between corners the wedge is a triangle: a tenth of a turn from the bottom of a square
    // of half-side 100 covers 0.5 * 100 * 100 tan(36 degrees).
    image->GetComponent<RectTransform>()->sizeDelta = {200, 200};
    // A tenth of a turn is 36 degrees, short of the 45 where the wedge would reach a corner, so
    // the area is about 3633. The direction is still the loop's last one, but a square is
    // symmetric about its bottom centre, so either direction gives the same area.
    image->fillOrigin = UiImage::Origin360Bottom;
    image->fillAmount = 0.1f;
    EXPECT_NEAR(TriangleArea(Draw()), 0.5f * 100 * 100 * std::tan(36 * Mathf::Deg2Rad), 1.0f);
}

// A quarter turn from the top is exactly one quadrant of the rect: clockwise x 200 to 300 and y
// 150 to 200, the other way x 100 to 200. The fill method is not set here, so the bounds also
// depend on the image's initial method being the radial one.
TEST_F(ImageTest, RadialFillStartsAtItsOriginAndTurnsTheRightWay) {
    image->type = UiImage::Type::Filled;
    image->fillOrigin = UiImage::Origin360Top;
    image->fillAmount = 0.25f;
    image->fillClockwise = true;  // from the top towards the right
    UiRect b = Bounds(Draw());
    EXPECT_NEAR(b.x, 200, 0.01f);
    EXPECT_NEAR(b.xMax(), 300, 0.01f);
    EXPECT_NEAR(b.y, 150, 0.01f);
    image->fillClockwise = false;  // towards the left
    b = Bounds(Draw());
    EXPECT_NEAR(b.x, 100, 0.01f);
    EXPECT_NEAR(b.xMax(), 200, 0.01f);
}

// At 0.3 the filled strip is 60 of the 200 width or 30 of the 100 height. Filling from the right
// starts it at 300 - 60 = 240, and from the top at 200 - 30 = 170.
TEST_F(ImageTest, LinearFillsGrowFromTheirOrigin) {
    image->type = UiImage::Type::Filled;
    image->fillAmount = 0.3f;
    struct Case {
        UiImage::FillMethod method;
        int origin;
        UiRect expect;
    } cases[] = {
        {UiImage::FillMethod::Horizontal, UiImage::Left, {100, 100, 60, 100}},
        {UiImage::FillMethod::Horizontal, UiImage::Right, {240, 100, 60, 100}},
        {UiImage::FillMethod::Vertical, UiImage::Bottom, {100, 100, 200, 30}},
        {UiImage::FillMethod::Vertical, UiImage::Top, {100, 170, 200, 30}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        const UiRect b = Bounds(Draw());
        EXPECT_NEAR(b.x, c.expect.x, 0.01f);
        EXPECT_NEAR(b.y, c.expect.y, 0.01f);
        EXPECT_NEAR(b.width, c.expect.width, 0.01f);
        EXPECT_NEAR(b.height, c.expect.height, 0.01f);
    }
}

TEST_F(ImageTest, SlicedPanelsKeepTheirCornersAtAnySize) {
    image->sprite = ui_sprites::RoundedPanel(16);
    image->type = UiImage::Type::Sliced;
    OverlayList o = Draw();
    // Slicing cuts the rect into three by three cells, each a quad of two triangles with six
    // vertices of its own.
    EXPECT_EQ(o.vertices().size(), 9u * 6u);
    // A gap between cells would lower the sum and an overlap would raise it, so it has to match
    // the plain rect's 200 * 100.
    EXPECT_NEAR(TriangleArea(o), 20000, 0.5f);
    // The bottom-left corner cell is 16 units square whatever the rect's size.
    EXPECT_EQ(o.vertices()[0].position, Vector2(100, 100));
    // This relies on the order of emission: the bottom-left cell comes first, and its third vertex
    // is the corner diagonally opposite the first, at 100 + 16.
    EXPECT_EQ(o.vertices()[2].position, Vector2(116, 116));
    image->fillCenter = false;
    EXPECT_EQ(Draw().vertices().size(), 8u * 6u);
    // Hidden, or faded out by a group, it draws nothing.
    image->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(ImageTest, TexturesOutliveTheirImagesUntilTheOverlayIsDrawn) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
    std::weak_ptr<Texture2D> weak = sprite->texture;
    image->sprite = sprite;
    // Drops the test's own reference. From here the texture lives only through the image and
    // whatever the draw pass keeps.
    sprite.reset();
    OverlayList o = Draw();
    world.Destroy(image->gameObject());
    world.Frame(0.02f);  // destroyed at the end of this frame, before the overlay is drawn
    // The batch holds a plain pointer, so something else must keep the texture alive after its
    // image is gone, or drawing the overlay would read freed memory.
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(o.batches()[0].texture, weak.lock().get());
    // The list from the first draw is still in scope when the texture expires, so the list was not
    // what kept it alive. Its batch pointer must not be followed after this call.
    Draw();  // the next pass lets go
    EXPECT_TRUE(weak.expired());
}

// One text of size 20 in a rect spanning x 100 to 400 and y 100 to 300. If the default font is
// missing, the fatal assertion in SetUp keeps the test body from running, so no test goes on
// without a font.
class TextTest : public UiTest {
  protected:
    void SetUp() override {
        ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans is needed for the text tests";
        canvas = NewCanvas();
        text = ui_factory::CreateText(canvas->transform(), "t", "", 20);
        text->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {300, 200});
    }
    OverlayList Draw() {
        OverlayList o;
        ui.Draw(o);
        return o;
    }
    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

TEST_F(TextTest, GlyphsComeFromTheAtlasOnce) {
    text->SetText("Hello");
    OverlayList o = Draw();
    ASSERT_EQ(o.vertices().size(), 5u * 6u);  // one quad per visible glyph
    const Texture2D* page = o.batches()[0].texture;
    ASSERT_NE(page, nullptr);
    // A page of empty pixels would pass the quad count above, so this looks for glyph coverage.
    // The limit of 50 is a low floor, not an exact count.
    int inked = 0;
    for (const Color32& p : page->pixels32())
        if (p.a > 128) ++inked;
    EXPECT_GT(inked, 50);
    // The default font is shared with other tests, so its glyph count is compared with itself
    // before and after, not with a fixed number.
    const std::size_t glyphs = Font::Default()->glyphCount();
    text->SetText("olleH");
    Draw();
    EXPECT_EQ(Font::Default()->glyphCount(), glyphs);  // the same letters at the same size
}

TEST_F(TextTest, LinesWrapAtWordsAndNewlines) {
    text->SetText("one two three four five six seven eight nine ten");
    // Every change is drawn before the line count is read, since the count describes the text as
    // it was last laid out.
    Draw();
    EXPECT_GT(text->lineCount(), 1);
    text->wrap = false;
    Draw();
    EXPECT_EQ(text->lineCount(), 1);
    text->SetText("top\nbottom\n");
    Draw();
    // The trailing newline opens a third, empty line after "top" and "bottom".
    EXPECT_EQ(text->lineCount(), 3);
    // Every wrapped line fits the rect.
    text->wrap = true;
    // The rect runs from 100 to 400; one unit either side is allowed for glyph quads that reach
    // past the line's own width.
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    const UiRect b = Bounds(Draw());
    EXPECT_GE(b.x, 100 - 1);
    EXPECT_LE(b.xMax(), 400 + 1);
    // A word longer than the line is broken inside.
    text->SetText(std::string(60, 'W'));
    Draw();
    EXPECT_GT(text->lineCount(), 1);
}

TEST_F(TextTest, AlignmentPlacesTheBlock) {
    text->SetText("Go");
    struct Case {
        TextAnchor a;
        int h;  // 0 left, 1 centre, 2 right
        int v;  // 0 top, 1 middle, 2 bottom
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                 {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                 {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        text->alignment = c.a;
        const UiRect b = Bounds(Draw());
        // Tolerances: side bearings, and the gap between the ink and the line box.
        const float h[] = {b.x, b.center().x, b.xMax()};
        // The y axis points up, so the top of the block is yMax. Index 0 of both arrays is left
        // and top, matching the codes in the cases.
        const float v[] = {b.yMax(), b.center().y, b.y};
        const float wantH[] = {100, 250, 400}, wantV[] = {300, 200, 100};
        EXPECT_NEAR(h[c.h], wantH[c.h], 4) << static_cast<int>(c.a);
        EXPECT_NEAR(v[c.v], wantV[c.v], 6) << static_cast<int>(c.a);
    }
}

TEST_F(TextTest, GlyphsAreRasterizedAtTheSizeTheyAppear) {
    text->SetText("H");
    const float h1 = Bounds(Draw()).height;
    // The height is 1.5 times 720, and the drawn glyph is expected to grow by the same factor.
    // Only the quad's height is compared, not its pixels.
    ui.SetScreenSize(1920, 1080);
    const float h2 = Bounds(Draw()).height;
    EXPECT_NEAR(h2 / h1, 1.5f, 0.1f);
}

TEST_F(TextTest, BestFitShrinksLongTextIntoItsRect) {
    text->fontSize = 40;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 40;
    text->resizeTextMinSize = 8;
    text->SetText("short");
    Draw();
    EXPECT_EQ(text->resolvedFontSize(), 40);
    // The run of 400 letters has no space to wrap at, so both breaking inside a word and shrinking
    // are needed to stay within the 200 high rect.
    text->SetText(std::string(400, 'x') + " and more words to wrap across the lines");
    const UiRect b = Bounds(Draw());
    EXPECT_LT(text->resolvedFontSize(), 40);
    EXPECT_GE(text->resolvedFontSize(), 8);
    EXPECT_LE(b.height, 200 + 2);
}

// Measuring a best fit tries sizes the text is never drawn at: only the drawn size's glyphs
// go into the atlas, and measuring a text's preferred size draws none.
TEST_F(TextTest, OnlyTheDrawnSizesGlyphsFillTheAtlas) {
    // A font instance of its own starts with an empty atlas, which allows exact glyph counts
    // whatever the other tests have drawn.
    std::string error;
    text->font = Font::LoadFile(Font::FindFontFile("DejaVuSans.ttf"), &error);
    ASSERT_NE(text->font, nullptr) << error;
    text->SetText("abab cd");
    text->PreferredSize();
    EXPECT_EQ(text->font->glyphCount(), 0u);
    text->fontSize = 60;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 60;
    text->resizeTextMinSize = 4;
    // Without wrapping, 43 characters must fit the 300 width on one line, which forces the fit
    // well below 60.
    text->wrap = false;
    text->SetText(std::string(40, 'x') + " yz");
    Draw();
    // If the first size had fitted, the glyph count below would prove nothing about the sizes
    // tried, so the test stops here.
    ASSERT_LT(text->resolvedFontSize(), 60) << "the fit had to try smaller sizes";
    EXPECT_EQ(text->font->glyphCount(), 4u) << "x, the space, y and z at the fitted size";
    EXPECT_EQ(text->font->pageCount(), 1);
}

// Both strings stay on one line, so doubling the letters doubles the width and leaves the height
// alone. The 20 is the font size given in SetUp.
TEST_F(TextTest, PreferredSizeGrowsWithTheText) {
    text->SetText("ab");
    const Vector2 a = text->PreferredSize();
    text->SetText("abab");
    const Vector2 b = text->PreferredSize();
    EXPECT_NEAR(b.x, a.x * 2, 1.0f);
    EXPECT_NEAR(b.y, a.y, 0.01f);
    EXPECT_GT(a.y, 20);  // a line is taller than the em
}

// Loading returns null and describes the problem in the error string, naming the source it was
// given. Finding a font reports a miss with an empty path instead. The DejaVu lookup needs that
// font installed.
TEST(FontFiles, BadFilesAreReportedNotLoaded) {
    std::string error;
    EXPECT_EQ(Font::LoadFile("no/such/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_EQ(Font::LoadMemory({1, 2, 3, 4, 5, 6, 7, 8}, "junk", &error), nullptr);
    EXPECT_NE(error.find("junk"), std::string::npos);
    EXPECT_FALSE(Font::FindFontFile("DejaVuSans.ttf").empty());
    EXPECT_TRUE(Font::FindFontFile("NoSuchFont-Regular.ttf").empty());
}

}  // namespace
}  // namespace engine::test
