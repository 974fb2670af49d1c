/*
 * Paints the menu pictures into small textures at run time, so they need no image files. Each
 * public function keeps its sprite in a static: the first call creates a texture, draws on it with
 * a TexturePainter and hands it to Finish, and later calls return the same shared sprite. Shapes
 * are laid down back to front, since later ones cover earlier ones, and y grows upwards from the
 * bottom edge.
 */
#include "game/scenes/menu_art.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/ui/texture_painter.h"

namespace game::menu_art {
namespace {

using engine::Color;
using engine::TexturePainter;
using engine::UiRect;
using engine::Vector2;

// Called once the painting is done, so that Apply takes in the whole picture. The texture is moved
// into the sprite, which leaves the caller's pointer empty.
std::shared_ptr<engine::Sprite> Finish(std::shared_ptr<engine::Texture2D> tex, const char* name) {
    tex->Apply();
    return engine::Sprite::Create(std::move(tex), name);
}

// A skyline across the whole width: heights from a few summed waves, filled down to the floor.
void Skyline(TexturePainter& p, float base, float amplitude, float seed, Color c, bool blocky) {
    const int w = p.width();
    std::vector<Vector2> pts;
    pts.push_back({0, 0});
    // Fewer steps make wider pieces: on a 320 pixel texture a tower is about 18 pixels wide, a
    // step of the smooth line about 7.
    const int steps = blocky ? 18 : 48;
    for (int i = 0; i <= steps; ++i) {
        const float x = static_cast<float>(w) * static_cast<float>(i) / static_cast<float>(steps);
        const float t = x / static_cast<float>(w) * 6.2831853f;
        // The three weights add up to 1, so the line stays within base plus or minus amplitude: 70
        // and 26 give heights between 44 and 96. The seed shifts the waves, which gives each
        // skyline its own shape.
        float h = base + amplitude * (0.6f * std::sin(t * 1.3f + seed) +
                                      0.3f * std::sin(t * 3.1f + seed * 2.0f) +
                                      0.1f * std::sin(t * 7.7f + seed * 3.0f));
        // Towers replace the wave height with one between 0.35 and 1 of the amplitude above the
        // base. Two points at the same height make the flat roof, and the jump to the next pair
        // makes the wall.
        if (blocky) {
            // Towers: flat tops at stepped heights.
            h = base + amplitude * (0.35f + 0.65f * std::fabs(std::sin(seed + 2.3f * i)));
            const float next =
                static_cast<float>(w) * static_cast<float>(i + 1) / static_cast<float>(steps);
            pts.push_back({x, h});
            // On the last step x is already the right edge, so the next edge would fall outside
            // the texture; the limit turns that tower into one of no width.
            pts.push_back({std::min(next, static_cast<float>(w)), h});
            continue;
        }
        pts.push_back({x, h});
    }
    // Closes the outline at the bottom right corner; together with the first point at 0, 0 it
    // makes the fill reach the floor.
    pts.push_back({static_cast<float>(w), 0});
    p.FillPolygon(pts, c);
}

}  // namespace

std::shared_ptr<engine::Sprite> EnvironmentBackdrop(int environment) {
    static std::array<std::shared_ptr<engine::Sprite>, 4> made;
    // An environment outside 0 to 3 gets the desert picture, which also keeps both array lookups
    // in range.
    const int e = environment < 0 || environment > 3 ? 0 : environment;
    if (made[static_cast<std::size_t>(e)]) return made[static_cast<std::size_t>(e)];
    auto tex = std::make_shared<engine::Texture2D>(320, 180);
    TexturePainter p(*tex);
    struct Look {
        Color skyLow, skyHigh, far, near, sun;
        bool blocky;
    };
    const Look looks[] = {
        {Color::FromBytes(250, 200, 120), Color::FromBytes(90, 150, 220),
         Color::FromBytes(214, 150, 90), Color::FromBytes(180, 110, 60),
         Color::FromBytes(255, 240, 190), false},
        {Color::FromBytes(240, 110, 40), Color::FromBytes(60, 20, 30), Color::FromBytes(90, 30, 30),
         Color::FromBytes(40, 15, 20), Color::FromBytes(255, 170, 60), false},
        {Color::FromBytes(200, 225, 245), Color::FromBytes(70, 120, 190),
         Color::FromBytes(170, 195, 225), Color::FromBytes(240, 248, 255),
         Color::FromBytes(255, 255, 240), false},
        {Color::FromBytes(250, 150, 110), Color::FromBytes(40, 40, 90),
         Color::FromBytes(70, 60, 110), Color::FromBytes(30, 30, 55),
         Color::FromBytes(255, 210, 150), true},
    };
    const Look& l = looks[e];
    p.FillVerticalGradient({0, 0, 320, 180}, l.skyLow, l.skyHigh);
    // The sun spans heights 88 to 132 and is painted before the skylines. The far one reaches 96
    // at most, so it can hide only the sun's lower edge.
    p.FillCircle({230, 110}, 22, l.sun);
    Skyline(p, 70, 26, 1.0f + e, l.far, l.blocky);
    // The near skyline is smooth in every environment, the city included; only the far one follows
    // the blocky setting.
    Skyline(p, 38, 18, 4.0f + e, l.near, false);
    if (e == 1)  // glowing rivers in the lava fields
        for (int i = 0; i < 3; ++i)
            p.Line({20.0f + 110 * i, 6}, {70.0f + 110 * i, 24}, 3, Color::FromBytes(255, 120, 30));
    made[static_cast<std::size_t>(e)] = Finish(std::move(tex), "environment backdrop");
    return made[static_cast<std::size_t>(e)];
}

namespace {
// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first sits
// at 90 degrees, so one tip points straight up: centre 32, 31 with radius 29 starts at 32, 60.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707963f + static_cast<float>(i) * 3.1415927f / 5.0f;
        const float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}
}  // namespace

std::shared_ptr<engine::Sprite> StarSlots() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    auto tex = std::make_shared<engine::Texture2D>(192, 64, Color::clear());
    TexturePainter p(*tex);
    for (int i = 0; i < 3; ++i) {
        const Vector2 c{32.0f + 64.0f * i, 31};
        // A dark star with a smaller, faint white one on top leaves a darker border. Centres lie
        // 64 apart, at 32, 96 and 160, and a radius of 29 keeps neighbours from touching.
        p.FillPolygon(StarPoints(c, 29, 12.5f), Color(0, 0, 0, 0.55f));
        p.FillPolygon(StarPoints(c, 22, 9.5f), Color(1, 1, 1, 0.18f));
    }
    made = Finish(std::move(tex), "star slots");
    return made;
}

std::shared_ptr<engine::Sprite> BikeMark() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    auto tex = std::make_shared<engine::Texture2D>(256, 160, Color::clear());
    TexturePainter p(*tex);
    const Color w = Color::white();
    p.StrokeCircle({56, 44}, 34, 11, w);
    p.StrokeCircle({200, 44}, 34, 11, w);
    p.FillCircle({56, 44}, 7, w);
    p.FillCircle({200, 44}, 7, w);
    // The strokes meet at shared points: the wheel hubs, the joint at 120, 60 and the one at 104,
    // 96. Moving a joint means changing every line that ends there.
    p.Line({56, 44}, {120, 60}, 9, w);                               // swing arm
    p.Line({200, 44}, {172, 118}, 9, w);                             // fork
    p.Line({104, 96}, {176, 100}, 12, w);                            // tank and seat
    p.Line({104, 96}, {120, 60}, 10, w);                             // frame
    p.Line({120, 60}, {166, 86}, 9, w);                              // engine cradle
    p.Line({160, 124}, {188, 132}, 8, w);                            // bars
    p.FillPolygon({{70, 100}, {110, 100}, {104, 88}, {74, 90}}, w);  // rear fender
    made = Finish(std::move(tex), "bike mark");
    return made;
}

std::shared_ptr<engine::Sprite> Coin() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    auto tex = std::make_shared<engine::Texture2D>(64, 64, Color::clear());
    TexturePainter p(*tex);
    // The lighter disc is 6 pixels smaller in radius, which leaves the darker one showing as a
    // rim.
    p.FillCircle({32, 32}, 30, Color::FromBytes(200, 140, 20));
    p.FillCircle({32, 32}, 24, Color::FromBytes(255, 205, 60));
    p.FillRoundedRect({27, 16, 10, 32}, 4, Color::FromBytes(200, 140, 20));
    made = Finish(std::move(tex), "coin");
    return made;
}

std::shared_ptr<engine::Sprite> Helmet() {
    static std::shared_ptr<engine::Sprite> made;
    if (made) return made;
    auto tex = std::make_shared<engine::Texture2D>(64, 64, Color::clear());
    TexturePainter p(*tex);
    const Color w = Color::white();
    // The shell, guard and peak are filled before the visor is cut, because a later fill would
    // close the hole. The cutting circles have radius 6 and stand 2 apart, so they merge into one
    // slot from x 28 to 54.
    p.FillCircle({30, 34}, 24, w);
    p.FillRect({6, 12, 48, 22}, w);                              // the chin guard
    p.FillPolygon({{40, 40}, {62, 34}, {60, 28}, {40, 30}}, w);  // the peak
    // The visor's opening.
    for (float x = 34; x <= 48; x += 2)
        p.EraseCircle({x, 27}, 6);
    made = Finish(std::move(tex), "helmet");
    return made;
}

}  // namespace game::menu_art
