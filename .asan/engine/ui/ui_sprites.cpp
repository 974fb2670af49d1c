/*
 * Draws the interface's stock artwork in code and wraps it as sprites. The builders share one
 * path: NewTexture makes the pixels, a TexturePainter draws on them, and Finish applies them and
 * creates the sprite. Panels, outlines, circles, rings, icons and gauge faces are kept in
 * function-local static caches, so repeated requests share one sprite; gradients, swatches and
 * flags are built anew on each call.
 */
#include "engine/ui/ui_sprites.h"

#include <cmath>
#include <map>

#include "engine/math/mathf.h"
#include "engine/ui/texture_painter.h"

namespace engine::ui_sprites {
namespace {
// DrawIcon's coordinates are written for this size, with the centre at (64, 64); a new size means
// rescaling them all.
constexpr int kIconSize = 128;
const Color kWhite = Color::white();

// The default fill is clear white, not clear black, so filtering at a shape's edge doesn't pull in
// a dark fringe. Clamping keeps one edge from bleeding into the opposite one.
std::shared_ptr<Texture2D> NewTexture(int w, int h, const std::string& name,
                                      Color fill = Color(1, 1, 1, 0)) {
    auto t = std::make_shared<Texture2D>(w, h, fill);
    t->name = name;
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

std::shared_ptr<Sprite> Finish(std::shared_ptr<Texture2D> t, std::string name,
                               SpriteBorder border = {}) {
    // Drawing must be finished by now, since the pixels are applied before the texture is handed
    // to the sprite.
    t->Apply();
    return Sprite::Create(std::move(t), std::move(name), border);
}

// Positive degrees turn counter-clockwise with Y up: (110, 64) about (64, 64) by 90 becomes (64,
// 110).
Vector2 Rotate(Vector2 p, Vector2 c, float deg) {
    const float r = deg * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    const Vector2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    // Ten points 36 degrees apart, starting straight up. Even ones are tips and odd ones notches,
    // so the outline runs tip, notch, tip and closes into a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

// A curved arrow around the centre: an arc from `from` to `to` degrees and a head at `to`.
void CurvedArrow(TexturePainter& p, float from, float to, float radius, float width) {
    const Vector2 c(64, 64);
    // `to` may be smaller than `from` for a clockwise arrow, so the arc's bounds are sorted here
    // while the head still uses the original order.
    p.FillArc(c, radius - width * 0.5f, radius + width * 0.5f, std::min(from, to),
              std::max(from, to), kWhite);
    const float dir = to > from ? 1.0f : -1.0f;  // which way the head points along the arc
    const float a = to * Mathf::Deg2Rad;
    const Vector2 tip0(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
    // The derivative of (cos, sin) is (-sin, cos), the direction of growing angles; dir flips it
    // for arrows that run the other way.
    const Vector2 tangent(-std::sin(a) * dir, std::cos(a) * dir);
    const Vector2 normal(std::cos(a), std::sin(a));
    // For a width of 14 the head reaches 22.4 to either side of the arc's middle line and about 29
    // forward.
    const float head = width * 1.6f;
    p.FillPolygon({tip0 + normal * head, tip0 + tangent * (head * 1.3f), tip0 - normal * head},
                  kWhite);
}

void DrawIcon(TexturePainter& p, UiIcon icon) {
    const Vector2 c(64, 64);
    switch (icon) {
        case UiIcon::ArrowLeft:
        case UiIcon::ArrowRight:
        case UiIcon::ArrowUp:
        case UiIcon::ArrowDown: {
            // One arrow pointing right serves all four directions. Turning it by 90 moves its tip
            // from (110, 64) to (64, 110), which is up.
            std::vector<Vector2> pts = {{18, 52},  {68, 52}, {68, 28}, {110, 64},
                                        {68, 100}, {68, 76}, {18, 76}};
            const float turn = icon == UiIcon::ArrowRight  ? 0.0f
                               : icon == UiIcon::ArrowUp   ? 90.0f
                               : icon == UiIcon::ArrowLeft ? 180.0f
                                                           : 270.0f;
            for (Vector2& v : pts)
                v = Rotate(v, c, turn);
            p.FillPolygon(pts, kWhite);
            break;
        }
        case UiIcon::ChevronDown:
            p.Line({30, 82}, {64, 48}, 16, kWhite);
            p.Line({64, 48}, {98, 82}, 16, kWhite);
            break;
        case UiIcon::Play:
            p.FillPolygon({{38, 24}, {38, 104}, {104, 64}}, kWhite);
            break;
        case UiIcon::Pause:
            p.FillRoundedRect({34, 26, 22, 76}, 5, kWhite);
            p.FillRoundedRect({72, 26, 22, 76}, 5, kWhite);
            break;
        case UiIcon::Restart:
            // Runs counter-clockwise for 300 degrees and ends at 400, the same as 40, leaving a
            // 60-degree gap between head and tail.
            CurvedArrow(p, 100, 400, 38, 14);
            break;
        case UiIcon::Home:
            p.FillPolygon({{14, 62}, {64, 110}, {114, 62}}, kWhite);
            // The walls, leaving a doorway.
            p.FillRect({30, 16, 26, 52}, kWhite);
            p.FillRect({72, 16, 26, 52}, kWhite);
            p.FillRect({30, 46, 68, 22}, kWhite);
            break;
        case UiIcon::Settings: {
            p.FillCircle(c, 36, kWhite);
            for (int i = 0; i < 8; ++i) {
                // The tooth at the top starts at y 92, inside the disc whose edge is at 100, so
                // the eight turned copies join it without a seam.
                std::vector<Vector2> tooth = {{56, 92}, {72, 92}, {70, 112}, {58, 112}};
                for (Vector2& v : tooth)
                    v = Rotate(v, c, 45.0f * static_cast<float>(i));
                p.FillPolygon(tooth, kWhite);
            }
            // Erased after the disc and teeth are drawn, otherwise they would fill the hole again.
            p.EraseCircle(c, 15);
            break;
        }
        case UiIcon::Check:
            p.Line({26, 66}, {52, 38}, 18, kWhite);
            p.Line({52, 38}, {104, 94}, 18, kWhite);
            break;
        case UiIcon::Cross:
            p.Line({32, 32}, {96, 96}, 18, kWhite);
            p.Line({32, 96}, {96, 32}, 18, kWhite);
            break;
        case UiIcon::Star:
            p.FillPolygon(StarPoints({64, 60}, 58, 24), kWhite);
            break;
        case UiIcon::Lock:
            p.FillArc({64, 70}, 20, 32, 0, 180, kWhite);
            // Short legs carry the shackle from the arc's ends at y 70 into the body, which
            // reaches up to 72. They match the arc's 20 to 32 radii: x 32..44 and 84..96.
            p.FillRect({32, 64, 12, 8}, kWhite);
            p.FillRect({84, 64, 12, 8}, kWhite);
            p.FillRoundedRect({24, 12, 80, 60}, 10, kWhite);
            p.EraseCircle({64, 46}, 9);
            break;
        case UiIcon::Flame: {
            std::vector<Vector2> pts;
            // A teardrop: round at the bottom, pointed and leaning at the top.
            for (int i = 0; i <= 40; ++i) {
                // One turn goes from the bottom up the right side to the tip at t = pi and down
                // the left side. The width is zero at both ends, and the square root pinches it
                // towards the top. The (y + 1) * 6 term shifts the tip 12 pixels right: it lands
                // at (76, 102).
                const float t = static_cast<float>(i) / 40.0f * 2 * Mathf::PI;
                const float y = -std::cos(t);  // -1 bottom .. 1 top
                const float w = std::sin(t) * (1.0f - 0.45f * (y + 1) * 0.5f) *
                                std::sqrt(std::max(0.0f, (1 - y) * 0.5f)) * 1.3f;
                pts.push_back({64 + w * 40 + (y + 1) * 6, 50 + y * 52});
            }
            p.FillPolygon(pts, kWhite);
            p.EraseCircle({64, 36}, 12);
            break;
        }
        case UiIcon::Sound:
            p.FillPolygon({{18, 48}, {40, 48}, {64, 24}, {64, 104}, {40, 80}, {18, 80}}, kWhite);
            p.FillArc({64, 64}, 16, 26, -45, 45, kWhite);
            p.FillArc({64, 64}, 34, 44, -45, 45, kWhite);
            break;
        case UiIcon::LeanBack:
            CurvedArrow(p, -30, 170, 40, 16);
            break;
        case UiIcon::LeanForward:
            // The mirror image of LeanBack: replacing an angle a by 180 - a turns -30 and 170 into
            // 210 and 10.
            CurvedArrow(p, 210, 10, 40, 16);
            break;
    }
}
}  // namespace

std::shared_ptr<Sprite> RoundedPanel(int radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    // Clamped before the lookup, so zero and negative radii share the entry for 1.
    radius = std::max(1, radius);
    // A reference into the map: a missing key inserts a null pointer, and assigning s below fills
    // the cache entry itself.
    auto& s = cache[radius];
    if (!s) {
        // Two pixels remain between the corners as the stretchable middle. Radius 14 gives a 30x30
        // texture with borders of 14.
        const int size = radius * 2 + 2;
        auto t = NewTexture(size, size, "rounded panel");
        TexturePainter(*t).FillRoundedRect(
            {0, 0, static_cast<float>(size), static_cast<float>(size)}, static_cast<float>(radius),
            kWhite);
        const auto r = static_cast<float>(radius);
        s = Finish(std::move(t), "RoundedPanel", {r, r, r, r});
    }
    return s;
}

std::shared_ptr<Sprite> RoundedOutline(int radius, int thickness) {
    static std::map<std::pair<int, int>, std::shared_ptr<Sprite>> cache;
    radius = std::max(1, radius);
    // The radius is fixed first because it limits the thickness; radius 4 with thickness 10
    // becomes 4. The stroke thus stays within the borders and isn't stretched across its width
    // when sliced.
    thickness = std::clamp(thickness, 1, radius);
    auto& s = cache[{radius, thickness}];
    if (!s) {
        const int size = radius * 2 + 2;
        auto t = NewTexture(size, size, "rounded outline");
        TexturePainter(*t).StrokeRoundedRect(
            {0, 0, static_cast<float>(size), static_cast<float>(size)}, static_cast<float>(radius),
            static_cast<float>(thickness), kWhite);
        const auto r = static_cast<float>(radius);
        s = Finish(std::move(t), "RoundedOutline", {r, r, r, r});
    }
    return s;
}

std::shared_ptr<Sprite> Circle() {
    static std::shared_ptr<Sprite> s;
    if (!s) {
        auto t = NewTexture(128, 128, "circle");
        // Radius 63 of a possible 64 leaves a clear pixel around the disc for its soft edge.
        TexturePainter(*t).FillCircle({64, 64}, 63, kWhite);
        s = Finish(std::move(t), "Circle");
    }
    return s;
}

std::shared_ptr<Sprite> Ring(float thickness) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    // The thickness is a fraction of the radius, rounded to whole percent so that close floats
    // share an entry: 0.183 becomes 18, and 0.004 is raised to 1. The drawing uses the key too, so
    // the result doesn't depend on which caller came first.
    const int key = std::clamp(static_cast<int>(std::lround(thickness * 100)), 1, 100);
    auto& s = cache[key];
    if (!s) {
        auto t = NewTexture(256, 256, "ring");
        const float outer = 127, width = outer * static_cast<float>(key) / 100.0f;
        // The stroke is centred on its radius, so half the width is taken off to keep the outer
        // edge at 127. At 20 percent the width is 25.4 and the middle radius 114.3.
        TexturePainter(*t).StrokeCircle({128, 128}, outer - width * 0.5f, width, kWhite);
        s = Finish(std::move(t), "Ring");
    }
    return s;
}

std::shared_ptr<Sprite> Icon(UiIcon icon) {
    static std::map<UiIcon, std::shared_ptr<Sprite>> cache;
    auto& s = cache[icon];
    if (!s) {
        auto t = NewTexture(kIconSize, kIconSize, "icon");
        TexturePainter p(*t);
        DrawIcon(p, icon);
        s = Finish(std::move(t), "Icon");
    }
    return s;
}

std::shared_ptr<Sprite> GaugeFace(int ticks) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    ticks = std::clamp(ticks, 0, 120);
    auto& s = cache[ticks];
    if (!s) {
        auto t = NewTexture(256, 256, "gauge face");
        TexturePainter p(*t);
        const Vector2 c(128, 128);
        // Painted back to front: the translucent face and band lie under the ticks and the hub.
        p.FillCircle(c, 127, Color(0, 0, 0, 0.45f));
        p.StrokeCircle(c, 112, 22, Color(1, 1, 1, 0.25f));
        for (int i = 0; i < ticks; ++i) {
            // Starts at twelve o'clock and goes clockwise: with 12 ticks, number 3 is at 0
            // degrees, on the right. With zero ticks the loop doesn't run, so the division is
            // never reached.
            const float a = (90.0f - 360.0f * static_cast<float>(i) / static_cast<float>(ticks)) *
                            Mathf::Deg2Rad;
            const Vector2 d(std::cos(a), std::sin(a));
            // Every third tick is thicker, which with 12 ticks marks the four quarters.
            p.Line(c + d * 78, c + d * 94, i % 3 == 0 ? 6.0f : 3.0f, kWhite);
        }
        p.FillCircle(c, 12, kWhite);
        s = Finish(std::move(t), "GaugeFace");
    }
    return s;
}

std::shared_ptr<Sprite> Gradient(Color bottom, Color top) {
    // The colour changes only with height, so four columns are enough at any drawn width.
    auto t = NewTexture(4, 64, "gradient");
    TexturePainter(*t).FillVerticalGradient({0, 0, 4, 64}, bottom, top);
    return Finish(std::move(t), "Gradient");
}

std::shared_ptr<Sprite> Swatch(Color color) {
    auto t = NewTexture(48, 48, "swatch");
    TexturePainter p(*t);
    p.FillRoundedRect({0, 0, 48, 48}, 10, Color(0.08f, 0.08f, 0.1f, 1));
    // The swatch shows an opaque colour whatever alpha was passed in; `color` is a by-value copy,
    // so the caller's is untouched.
    color.a = 1;
    p.FillRoundedRect({4, 4, 40, 40}, 7, color);
    return Finish(std::move(t), "Swatch");
}

std::shared_ptr<Sprite> Flag(const FlagDesign& d, const std::string& name) {
    constexpr int W = 120, H = 80;
    // Starts opaque white, which is what remains when there are no stripes.
    auto t = NewTexture(W, H, name, Color(1, 1, 1, 1));
    TexturePainter p(*t);
    const std::size_t n = d.stripes.size();
    float total = 0;
    // Stripes beyond the end of `weights` count as 1. Dividing by the total turns weights 1, 2, 1
    // into shares 0.25, 0.5, 0.25, or 20, 40 and 20 pixels of an 80-high flag.
    for (std::size_t i = 0; i < n; ++i)
        total += i < d.weights.size() ? d.weights[i] : 1.0f;
    float at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = (i < d.weights.size() ? d.weights[i] : 1.0f) / total;
        // The extra pixel overlaps a neighbouring stripe, so fractional edges leave no line of
        // background between the two.
        if (d.vertical)
            p.FillRect({at * W, 0, w * W + 1, static_cast<float>(H)}, d.stripes[i]);
        else  // the first stripe is the top one
            p.FillRect({0, H - (at + w) * H, static_cast<float>(W), w * H + 1}, d.stripes[i]);
        at += w;
    }
    const Vector2 c(W * 0.5f, H * 0.5f);
    // emblemSize is relative to half the flag's height: 1 gives a radius of 40.
    const float r = d.emblemSize * H * 0.5f;
    switch (d.emblem) {
        case FlagDesign::Emblem::None:
            break;
        case FlagDesign::Emblem::Disc:
            p.FillCircle(c, r, d.emblemColor);
            break;
        case FlagDesign::Emblem::Ring:
            p.StrokeCircle(c, r * 0.85f, std::max(2.0f, r * 0.18f), d.emblemColor);
            p.FillCircle(c, std::max(1.5f, r * 0.2f), d.emblemColor);
            break;
        case FlagDesign::Emblem::Star:
            p.FillPolygon(StarPoints(c, r, r * 0.4f), d.emblemColor);
            break;
        case FlagDesign::Emblem::Crescent: {
            // Read before the disc covers this pixel. The second disc, smaller and moved up and
            // right, repaints with this colour and leaves a crescent that is thickest at the lower
            // left.
            const Color under = t->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y));
            p.FillCircle(c, r, d.emblemColor);
            p.FillCircle(c + Vector2(r * 0.35f, r * 0.2f), r * 0.82f, under);
            p.FillPolygon(StarPoints(c + Vector2(r * 0.55f, r * 0.3f), r * 0.3f, r * 0.12f),
                          d.emblemColor);
            break;
        }
        case FlagDesign::Emblem::Diamond:
            p.FillPolygon({{8, c.y}, {c.x, H - 8.0f}, {W - 8.0f, c.y}, {c.x, 8}}, d.emblemColor);
            p.FillCircle(c, r, d.emblemAccent);
            break;
        case FlagDesign::Emblem::Canton: {
            // The top-left corner, since Y points up: x 0..50.4 and y 36.8..80. The 0.5 offsets
            // centre the dots in a 5 by 4 grid, the first at (5.04, 42.2).
            const UiRect canton(0, H * 0.46f, W * 0.42f, H * 0.54f);
            p.FillRect(canton, d.emblemColor);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 5; ++col)
                    p.FillCircle({canton.x + (static_cast<float>(col) + 0.5f) * canton.width / 5,
                                  canton.y + (static_cast<float>(row) + 0.5f) * canton.height / 4},
                                 1.6f, d.emblemAccent);
            break;
        }
        case FlagDesign::Emblem::Cross:
            // Order matters: the wide accent diagonals, the narrow coloured ones on top, then the
            // upright cross over both in the same two steps. Widths of 26 and 16 leave an accent
            // rim of 5 pixels on either side.
            p.Line({0, 0}, {W, H}, 16, d.emblemAccent);
            p.Line({0, H}, {W, 0}, 16, d.emblemAccent);
            p.Line({0, 0}, {W, H}, 6, d.emblemColor);
            p.Line({0, H}, {W, 0}, 6, d.emblemColor);
            p.FillRect({0, c.y - 13, W, 26}, d.emblemAccent);
            p.FillRect({c.x - 13, 0, 26, H}, d.emblemAccent);
            p.FillRect({0, c.y - 8, W, 16}, d.emblemColor);
            p.FillRect({c.x - 8, 0, 16, H}, d.emblemColor);
            break;
    }
    return Finish(std::move(t), name);
}

}  // namespace engine::ui_sprites
