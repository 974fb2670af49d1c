/*
 * Turns a UTF-8 string into placed glyph quads and caret stops, and adds the quads to a draw list.
 * Populate calls Layout, which decodes the string, picks a size, breaks lines and places the
 * glyphs; while its inputs stay the same, the stored result is reused. Caret and ink queries read
 * what the last layout left. Measuring and laying out share one line list, which each run of
 * BreakLines replaces, so Layout breaks again after choosing a size and PreferredSize marks the
 * layout stale.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {
// The characters a line may break at; 0x3000 is the ideographic space. A no-break space is not
// among them, so it holds its words together.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Both helpers rely on TextAnchor being listed row by row, three to a row: MiddleRight is 5, so 5
// % 3 = 2 (right) and 5 / 3 = 1 (middle).
int Horizontal(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Vertical(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

// The pointer is borrowed, and null when no font is set and the default one cannot be found.
Font* Text::ResolveFont() const {
    if (font) return font.get();
    return Font::Default(fontStyle == FontStyle::Bold).get();
}

// Fills cps_ and bytes_ in step, so one index serves both. version_ starts at 1 and
// decodedVersion_ at 0, which makes the first call decode.
void Text::Decode() {
    if (decodedVersion_ == version_) return;
    cps_.clear();
    bytes_.clear();
    for (std::size_t pos = 0; pos < text_.size();) {
        bytes_.push_back(static_cast<std::uint32_t>(pos));
        cps_.push_back(utf8::Next(text_, pos));
    }
    decodedVersion_ = version_;
}

// Greedy breaking; a maxWidth of 0 breaks at newlines only. The outer loop also runs with begin ==
// n, so an empty text gives one empty line and "ab\n" gives two. Callers depend on that: they
// compute lines_.size() - 1, which would wrap around on an empty list.
float Text::BreakLines(Font& f, int px, float maxWidth) {
    lines_.clear();
    float widest = 0;
    const int n = static_cast<int>(cps_.size());
    int begin = 0;
    while (begin <= n) {
        float x = 0, lineWidth = 0, widthAtSpace = 0;
        int lastSpace = -1, prevGlyph = 0;
        int end = n, next = n + 1;
        for (int i = begin; i < n; ++i) {
            const char32_t cp = cps_[static_cast<std::size_t>(i)];
            if (cp == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            const Font::Advance g = f.Measure(cp, px);
            const float adv = g.advance + f.Kerning(prevGlyph, g.glyphIndex, px);
            const bool space = IsSpace(cp);
            // Spaces never force a break, they hang past the edge. i > begin keeps at least one
            // character on a line, so a width narrower than a glyph still moves forward.
            if (!space && maxWidth > 0 && x + adv > maxWidth + 0.01f && i > begin) {
                // With 10 px characters and a width of 45, "ab cd" overflows at 'd': the line ends
                // at index 2 with width 20, and the next begins at 'c'.
                if (lastSpace >= begin) {  // break at the last space, which is dropped
                    end = lastSpace;
                    next = lastSpace + 1;
                    lineWidth = widthAtSpace;
                } else {  // one long word: break inside it
                    end = next = i;
                }
                break;
            }
            if (space) {
                // Taken before the space advances x, so the width stops at the last visible
                // character, even after several spaces.
                widthAtSpace = lineWidth;
                lastSpace = i;
            }
            x += adv;
            if (!space) lineWidth = x;
            prevGlyph = g.glyphIndex;
        }
        lines_.push_back({begin, end, lineWidth});
        widest = std::max(widest, lineWidth);
        begin = next;
    }
    return widest;
}

// Binary search over whole font sizes in canvas units, which assumes that a size fits whenever a
// larger one does. It leaves lines_ holding the last size tried, not the one returned.
int Text::ChooseSize(Font& f, const UiRect& rect, float pixelScale) {
    const int wanted = std::max(1, fontSize);
    if (!resizeTextForBestFit) return wanted;
    int hi = std::max(1, std::min(wanted, resizeTextMaxSize));
    int lo = std::max(1, std::min(resizeTextMinSize, hi));
    const float maxW = rect.width * pixelScale, maxH = rect.height * pixelScale;
    auto fits = [&](int size) {
        const int px =
            std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * pixelScale)), 1,
                       Font::kMaxPixelSize);
        const float widest = BreakLines(f, px, wrap ? maxW : 0);
        const Font::LineMetrics m = f.Metrics(px);
        const float h = static_cast<float>(lines_.size() - 1) * m.lineHeight() * lineSpacing +
                        (m.ascent - m.descent);
        return h <= maxH + 0.5f && (wrap || widest <= maxW + 0.5f);
    };
    // The largest size that fits; the smallest allowed when none does.
    while (lo < hi) {
        // Rounds up so the range always shrinks: with lo 10 and hi 11, rounding down would try 10
        // again and again.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void Text::Layout(const UiRect& rect, float pixelScale) {
    // Written as a negated test so that NaN also falls back to 1.
    if (!(pixelScale > 1e-4f)) pixelScale = 1;
    Font* f = ResolveFont();
    // Everything that moves a glyph belongs in this key. Colours and the effect stay out because
    // Populate applies them on each draw; fontStyle counts through the font it resolves to.
    const Key key{version_,
                  f,
                  fontSize,
                  resizeTextMinSize,
                  resizeTextMaxSize,
                  rect.width,
                  rect.height,
                  rect.x,
                  rect.y,
                  pixelScale,
                  lineSpacing,
                  alignment,
                  wrap,
                  resizeTextForBestFit};
    if (laidOut_ && key == key_) return;
    key_ = key;
    laidOut_ = true;
    quads_.clear();
    stops_.clear();
    lineBaselines_.clear();
    lines_.clear();
    resolvedSize_ = fontSize;
    // The old results are already cleared, so without a font nothing stale is drawn and CaretRect
    // returns false.
    if (!f) return;
    Decode();

    resolvedSize_ = ChooseSize(*f, rect, pixelScale);
    const float exact = static_cast<float>(resolvedSize_) * pixelScale;
    const int px = Font::DrawnSize(static_cast<int>(std::lround(exact)));
    // A large text laid out at the drawn size's own scale comes out the size it should be
    // (beyond the largest size glyphs are made at, it stays at that size, as it always has).
    if (px > Font::kExactPixelSizes && exact <= static_cast<float>(Font::kMaxPixelSize))
        pixelScale *= static_cast<float>(px) / exact;
    // The width uses the adjusted pixelScale, to match the drawn pixels. If 40 units at scale 1.5
    // (60 px) are drawn at 63, the scale becomes 1.575, and 63 / 1.575 is 40 units again.
    BreakLines(*f, px, wrap ? rect.width * pixelScale : 0);

    // Positions are worked out in screen pixels and snapped there, then stored in node units.
    const float unit = 1.0f / pixelScale;
    const Font::LineMetrics m = f->Metrics(px);
    const float lineH = m.lineHeight() * lineSpacing;
    const float blockH = static_cast<float>(lines_.size() - 1) * lineH + (m.ascent - m.descent);
    const float top = rect.yMax() * pixelScale, bottom = rect.y * pixelScale;
    float blockTop = top;
    // Y points up, so the block hangs down from blockTop: in a rect from 0 to 100, a block of 40
    // starts at 70 and ends at 30.
    if (Vertical(alignment) == 1) blockTop = (top + bottom + blockH) * 0.5f;
    if (Vertical(alignment) == 2) blockTop = bottom + blockH;
    const float firstBaseline = std::round(blockTop - m.ascent);
    lineHeight_ = lineH * unit;
    ascent_ = m.ascent * unit;
    descent_ = m.descent * unit;

    float pen = 0;
    int lineIndex = 0;
    for (const Line& line : lines_) {
        // Rounded from the first baseline each time, so rounding errors do not add up over many
        // lines.
        const float baseline = std::round(firstBaseline - static_cast<float>(lineIndex) * lineH);
        lineBaselines_.push_back(baseline * unit);
        float x0 = rect.x * pixelScale;
        if (Horizontal(alignment) == 1) x0 = rect.center().x * pixelScale - line.width * 0.5f;
        if (Horizontal(alignment) == 2) x0 = rect.xMax() * pixelScale - line.width;
        pen = std::round(x0);
        int prevGlyph = 0;
        for (int i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f->GetGlyph(cps_[static_cast<std::size_t>(i)], px);
            pen += f->Kerning(prevGlyph, g.glyphIndex, px);
            stops_.push_back({bytes_[static_cast<std::size_t>(i)], pen * unit, lineIndex});
            if (g.page >= 0)
                quads_.push_back({UiRect((pen + g.x0) * unit, (baseline + g.y0) * unit,
                                         (g.x1 - g.x0) * unit, (g.y1 - g.y0) * unit),
                                  g.uv0, g.uv1, g.page});
            pen += g.advance;
            prevGlyph = g.glyphIndex;
        }
        // The newline or break space that ends the line keeps a caret stop at the line's end.
        const int skipped = line.end;
        // After a break inside a word, the next line begins at this same code point and gives it a
        // stop there; adding one here would make two.
        if (skipped < static_cast<int>(cps_.size()) &&
            (&line == &lines_.back() || (&line + 1)->begin == skipped + 1))
            stops_.push_back({bytes_[static_cast<std::size_t>(skipped)], pen * unit, lineIndex});
        ++lineIndex;
    }
    // The end of the text gets a stop too, so even an empty text has a caret.
    stops_.push_back({static_cast<std::uint32_t>(text_.size()), pen * unit, lineIndex - 1});
    f->ApplyChanges();
}

Vector2 Text::PreferredSize(float wrapWidth) {
    Font* f = ResolveFont();
    if (!f) return {0, 0};
    Decode();
    const int px = std::clamp(fontSize, 1, Font::kMaxPixelSize);
    const float widest = BreakLines(*f, px, wrapWidth > 0 ? wrapWidth : 0);
    const Font::LineMetrics m = f->Metrics(px);
    const float h = static_cast<float>(lines_.size() - 1) * m.lineHeight() * lineSpacing +
                    (m.ascent - m.descent);
    laidOut_ = false;  // the line list now belongs to this measurement
    // Sizes above the glyph limit are measured at the limit and scaled up: 300 is measured at 200
    // and multiplied by 1.5.
    const float k = static_cast<float>(fontSize) / static_cast<float>(px);
    return {widest * k, h * k};
}

UiRect Text::inkBounds() const {
    if (quads_.empty()) return {};
    Vector2 lo = quads_[0].box.min(), hi = quads_[0].box.max();
    for (const Quad& q : quads_) {
        lo = {std::min(lo.x, q.box.x), std::min(lo.y, q.box.y)};
        hi = {std::max(hi.x, q.box.xMax()), std::max(hi.y, q.box.yMax())};
    }
    return UiRect::MinMax(lo, hi);
}

bool Text::CaretRect(std::size_t offset, UiRect& out) const {
    if (!laidOut_ || stops_.empty()) return false;
    const Stop* s = &stops_.back();
    // Stops are in byte order, so an offset inside a multi-byte character lands on the next one:
    // with stops at 0 and 2, offset 1 gives 2.
    for (const Stop& st : stops_)
        if (st.byte >= offset) {
            s = &st;
            break;
        }
    const float baseline = lineBaselines_.empty()
                               ? 0
                               : lineBaselines_[static_cast<std::size_t>(std::clamp(
                                     s->line, 0, static_cast<int>(lineBaselines_.size()) - 1))];
    out = UiRect(s->x, baseline + descent_, 0, ascent_ - descent_);
    return true;
}

void Text::Populate(UiDrawList& out, const UiRect& rect) {
    const float scale = out.pixelScale();
    Layout(rect, scale);
    if (quads_.empty()) return;
    Font* f = ResolveFont();
    if (!f) return;

    // Glyphs were placed on whole pixels relative to the node's origin; move the origin onto
    // a whole pixel too so they are sampled one to one.
    Vector2 snap{0, 0};
    const Affine2& m = out.transform();
    // The shift is found on screen and divided by the scale to get node units: an origin at 10.3
    // with scale 2 moves by -0.15. Rotated text is left unsnapped.
    if (m.axisAligned() && m.a != 0 && m.d != 0) {
        const Vector2 o = m.Apply({0, 0});
        snap = {(std::round(o.x) - o.x) / m.a, (std::round(o.y) - o.y) / m.d};
    }
    const Color main = drawColor();
    auto pass = [&](Vector2 offset, Color c) {
        int lastPage = -1;
        for (const Quad& q : quads_) {
            if (q.page != lastPage) {
                out.Keep(f->page(q.page));
                lastPage = q.page;
            }
            UiRect box = q.box;
            box.x += offset.x + snap.x;
            box.y += offset.y + snap.y;
            out.AddQuad(box, c, f->page(q.page).get(), q.uv0, q.uv1);
        }
    };
    if (effect != Effect::None) {
        Color ec = effectColor;
        // The effect fades with the text: 0.5 alpha on both gives 0.25.
        ec.a *= main.a;
        if (effect == Effect::Shadow) {
            pass(effectDistance, ec);
        } else {
            const float dx = effectDistance.x, dy = effectDistance.y;
            pass({dx, dy}, ec);
            pass({-dx, dy}, ec);
            pass({dx, -dy}, ec);
            pass({-dx, -dy}, ec);
        }
    }
    // Drawn last so the text covers its shadow or outline.
    pass({0, 0}, main);
}

}  // namespace engine
