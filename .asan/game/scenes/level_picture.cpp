/*
 * Draws a level from the side into an RGBA image and saves it as a PNG. WriteLevelPicture measures
 * the level, picks one scale for both axes and sizes a Canvas to fit. It then paints back to
 * front: the sky, the ground and loops in one pass, and the other objects in a second pass so that
 * they lie on top. Shapes are given in world metres and converted by Px; every pixel is written
 * through Blend, which drops those outside the image.
 */
#include "game/scenes/level_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/image.h"
#include "engine/render/screenshot.h"
#include "game/level/level_map.h"
#include "game/level/track_pieces.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr int kMaxSide = 16384;  // pixels; longer levels are drawn smaller

// Draws in world (z, y) metres: the picture runs left to right along the track (towards −Z).
class Canvas {
  public:
    Canvas(float zLeft, float yBottom, float scale, int w, int h)
        : zLeft_(zLeft), yBottom_(yBottom), scale_(scale) {
        image_.width = w;
        image_.height = h;
        // Zero bytes leave a pixel transparent until Blend first writes it.
        image_.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    engine::Image& image() { return image_; }
    // Only the horizontal axis is flipped: with zLeft_ = 5 and a scale of 8, z = -5 lands in
    // column 80. Rows count upwards from yBottom_, so row 0 is the lowest.
    Vector2 Px(Vector2 p) const { return {(zLeft_ - p.x) * scale_, (p.y - yBottom_) * scale_}; }

    void Blend(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        std::uint8_t* px = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
        const float a = c.a;
        const float src[3] = {c.r, c.g, c.b};
        // Weighs old against new by alpha: a byte of 200 under black at alpha 0.25 becomes 150.
        // Colour parts and alpha within 0 to 1 keep the result inside a byte.
        for (int k = 0; k < 3; ++k)
            px[k] = static_cast<std::uint8_t>(std::lround(px[k] * (1 - a) + src[k] * 255 * a));
        // The pixel becomes opaque even under a translucent colour, as the mix above has already
        // used the alpha.
        px[3] = 255;
    }
    void Sky(Color top, Color bottom) {
        for (int y = 0; y < image_.height; ++y) {
            const Color c = Color::Lerp(bottom, top, static_cast<float>(y) / image_.height);
            for (int x = 0; x < image_.width; ++x)
                Blend(x, y, c);
        }
    }
    // Even-odd scanline fill of a closed outline given in world metres.
    void FillPolygon(const std::vector<Vector2>& world, Color c) {
        std::vector<Vector2> p;
        for (Vector2 w : world)
            p.push_back(Px(w));
        // Fewer than three corners enclose no area; returning here also protects p[0] below from
        // an empty outline.
        if (p.size() < 3) return;
        float lo = p[0].y, hi = p[0].y;
        for (Vector2 q : p)
            lo = std::min(lo, q.y), hi = std::max(hi, q.y);
        // Limiting the rows to the image saves scanning the parts of a large outline that lie
        // outside it.
        const int y0 = std::max(0, static_cast<int>(std::floor(lo)));
        const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(hi)));
        std::vector<float> xs;
        for (int y = y0; y <= y1; ++y) {
            // Each row is sampled at its middle, so row 7 tests the height 7.5.
            const float sy = y + 0.5f;
            xs.clear();
            for (std::size_t i = 0, n = p.size(); i < n; ++i) {
                Vector2 a = p[i], b = p[(i + 1) % n];
                // Counting only one end as "on or below" makes a corner that lies exactly on the
                // scan line count consistently, so crossings come in pairs. A horizontal edge
                // fails the test, which also keeps the division from dividing by zero.
                if ((a.y <= sy) != (b.y <= sy))
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Takes the sorted crossings two by two: 2, 5, 8, 9 fills columns 2 to 4 and column 8,
            // and leaves the gap between. The right end is excluded, so shapes sharing an edge do
            // not blend twice along it.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = std::max(0, static_cast<int>(std::lround(xs[i])));
                     x < std::min(image_.width, static_cast<int>(std::lround(xs[i + 1]))); ++x)
                    Blend(x, y, c);
        }
    }
    void FillRect(Vector2 centre, Vector2 size, Color c) {
        const Vector2 h = size * 0.5f;
        FillPolygon({{centre.x + h.x, centre.y - h.y},
                     {centre.x - h.x, centre.y - h.y},
                     {centre.x - h.x, centre.y + h.y},
                     {centre.x + h.x, centre.y + h.y}},
                    c);
    }
    void Line(Vector2 a, Vector2 b, Color c, float widthPx = 2) {
        const Vector2 pa = Px(a), pb = Px(b);
        // About one sample per pixel of length; the minimum of 1 draws a zero-length line as a dot
        // and keeps the division by `steps` valid.
        const int steps = static_cast<int>(std::max(1.0f, (pb - pa).magnitude()));
        // A width of 2 gives r = 1 and a 3 by 3 stamp, a width of 4 a 5 by 5 one. Neighbouring
        // stamps overlap, so a translucent colour builds up along the line.
        const int r = static_cast<int>(widthPx / 2);
        for (int i = 0; i <= steps; ++i) {
            const Vector2 q = Vector2::Lerp(pa, pb, static_cast<float>(i) / steps);
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    Blend(static_cast<int>(q.x) + dx, static_cast<int>(q.y) + dy, c);
        }
    }
    void OutlineRect(Vector2 centre, Vector2 size, Color c) {
        const Vector2 h = size * 0.5f;
        const Vector2 corners[4] = {{centre.x + h.x, centre.y - h.y},
                                    {centre.x - h.x, centre.y - h.y},
                                    {centre.x - h.x, centre.y + h.y},
                                    {centre.x + h.x, centre.y + h.y}};
        for (int i = 0; i < 4; ++i)
            Line(corners[i], corners[(i + 1) % 4], c);
    }
    // Approximates the circle with 24 corners. The radius is in metres and shrinks with the
    // picture's scale: 0.5 m is 8 pixels across at 8 pixels per metre.
    void Disc(Vector2 centre, float radiusMetres, Color c) {
        std::vector<Vector2> ring;
        for (int k = 0; k < 24; ++k) {
            const float a = k * 6.2831853f / 24;
            ring.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radiusMetres);
        }
        FillPolygon(ring, c);
    }

  private:
    engine::Image image_;
    float zLeft_, yBottom_, scale_;
};

// Gives the position in the order the canvas expects, z first and then y.
Vector2 ZY(const LevelObject& o) {
    return {o.position.z, o.position.y};
}

}  // namespace

bool WriteLevelPicture(const LevelMap& map, const std::string& pngPath, std::string& error) {
    // The picture's extent: the ground and every object, with a margin.
    float zMax = map.startZ, zMin = map.endZ, yMin = map.lowestGround, yMax = map.lowestGround;
    // Objects widen the picture on both sides but only raise its top. The bottom stays at
    // `lowestGround` less the margin, and whatever lies lower is clipped.
    for (const LevelObject& o : map.objects) {
        zMax = std::max(zMax, o.position.z + o.size.x / 2);
        zMin = std::min(zMin, o.position.z - o.size.x / 2);
        // A loop stands on its position, so its top is two radii higher: 10 m for the default
        // radius of 5.
        yMax = std::max(yMax, o.position.y + o.size.y / 2 +
                                  (o.className == "Loop" ? 2 * o.Float("radius", 5) : 0));
        for (Vector2 p : o.points)
            yMax = std::max(yMax, p.y);
    }
    const float margin = 5;
    // The margin on both sides makes the height at least 10 m, so the division for the vertical
    // limit cannot meet zero.
    zMax += margin, zMin -= margin, yMin -= margin, yMax += margin;
    float scale = kPicturePixelsPerMetre;
    // One scale serves both axes to keep proportions. A span of 4096 m allows 16384 / 4096 = 4
    // pixels per metre instead of 8.
    scale = std::min(scale, kMaxSide / (zMax - zMin));
    scale = std::min(scale, kMaxSide / (yMax - yMin));
    const int w = std::max(1, static_cast<int>(std::ceil((zMax - zMin) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil((yMax - yMin) * scale)));
    Canvas c(zMax, yMin, scale, w, h);
    c.Sky(Color::FromBytes(90, 150, 225), Color::FromBytes(250, 215, 160));

    const Color sand = Color::FromBytes(222, 184, 120);
    for (const LevelObject& o : map.objects) {
        if (o.className == "Ground") {
            const Color col = o.ColorOf("color", sand);
            if (o.shape == LevelShape::Polygon) {
                c.FillPolygon(RoundOutline(o.points, o.Float("cornerRadius", 25)), col);
            } else {
                std::vector<Vector2> top = RoundCorners(o.points, o.Float("cornerRadius", 25));
                std::vector<Vector2> band = top;
                const float t = o.Float("thickness", 3);
                // Closes the open surface line into a band by walking back along it, lowered by
                // the thickness: (0, 0), (-10, 2) with 3 adds (-10, -1), (0, -3). It reads `top`
                // because push_back may invalidate iterators into `band`.
                for (auto it = top.rbegin(); it != top.rend(); ++it)
                    band.push_back({it->x, it->y - t});
                c.FillPolygon(band, col);
            }
        } else if (o.className == "Loop") {
            const float r = o.Float("radius", 5);
            const Vector2 centre = ZY(o) + Vector2(0, r);
            for (int k = 0; k < 48; ++k) {
                const float a0 = k * 6.2831853f / 48, a1 = (k + 1) * 6.2831853f / 48;
                // With (sin, -cos), angle 0 gives (0, -r) from the centre, which is the loop's
                // foot at the object's position.
                c.Line(centre + Vector2(std::sin(a0), -std::cos(a0)) * r,
                       centre + Vector2(std::sin(a1), -std::cos(a1)) * r,
                       o.ColorOf("color", Color::FromBytes(200, 90, 60)), 4);
            }
        }
    }
    for (const LevelObject& o : map.objects) {
        if (o.className == "Ground" || o.className == "Loop") continue;
        if (o.className == "Start") {
            // A triangle 1.8 m high whose tip lies towards −Z, so it points right, the way the
            // track runs.
            c.FillPolygon({ZY(o) + Vector2(0.8f, 0), ZY(o) + Vector2(-1.2f, 0.9f),
                           ZY(o) + Vector2(0.8f, 1.8f)},
                          Color::FromBytes(40, 190, 60));
        } else if (o.className == "Finish") {
            const float cell = 0.5f;
            // Cells keep their full size, so the pattern may overhang: a width of 1.2 starts cells
            // at -0.6, -0.1 and 0.4 and ends at 0.9.
            for (float dz = -o.size.x / 2; dz < o.size.x / 2; dz += cell)
                for (float dy = -o.size.y / 2; dy < o.size.y / 2; dy += cell) {
                    // The parity of column plus row alternates the colours. The test is against 0
                    // because a negative odd sum leaves -1 in C++.
                    const bool dark = (static_cast<int>(std::floor(dz / cell)) +
                                       static_cast<int>(std::floor(dy / cell))) %
                                          2 !=
                                      0;
                    c.FillRect(ZY(o) + Vector2(dz + cell / 2, dy + cell / 2), {cell, cell},
                               dark ? Color(0.1f, 0.1f, 0.1f, 0.8f) : Color(1, 1, 1, 0.8f));
                }
        } else if (o.className == "Checkpoint") {
            // The translucent fill goes first so that the opaque outline stays crisp over it.
            c.FillRect(ZY(o), o.size, Color(0.9f, 0.25f, 0.2f, 0.45f));
            c.OutlineRect(ZY(o), o.size, Color(0.7f, 0.1f, 0.1f, 1));
        } else if (o.className == "Collectable" || o.tag == "collectables") {
            c.Disc(ZY(o), 0.5f, Color::FromBytes(250, 200, 40));
        } else if (o.shape == LevelShape::Point) {
            c.Disc(ZY(o), 0.4f, Color(0.2f, 0.2f, 0.6f, 1));
        } else {
            c.FillRect(ZY(o), o.size, Color(0.3f, 0.3f, 0.8f, 0.25f));
            c.OutlineRect(ZY(o), o.size, Color(0.2f, 0.2f, 0.6f, 1));
        }
    }
    std::string why;
    if (!engine::WritePng(c.image(), pngPath, &why)) {
        // `error` is written only on failure; after a success it keeps what the caller had in it.
        error = pngPath + ": " + why;
        return false;
    }
    return true;
}

}  // namespace game
