/*
 * Holds a fixed table of countries and paints their flags in code. The public functions pass their
 * index through Clamp, so the table and the switch in Draw see only 0 to 9; the table's rows and
 * the switch's cases must keep the same order. CountryFlag paints a flag at its first request,
 * with the band, star and diagonal helpers, and keeps the sprite in a static array. Drawing
 * coordinates start at the bottom left, with y going up.
 */
#include "game/multiplayer/countries.h"

#include <array>
#include <cmath>

#include "engine/render/texture2d.h"
#include "engine/ui/texture_painter.h"

namespace game::countries {
namespace {

using engine::Color;
using engine::TexturePainter;
using engine::UiRect;
using engine::Vector2;

// Flags are 3:2, drawn at a size that stays crisp on the search panel.
constexpr int kW = 120, kH = 80;
// Float copies of the size, so that shares such as a thirteenth of the height keep their
// fractions.
constexpr float kWf = kW, kHf = kH;

struct Country {
    std::string name;
    std::vector<std::string> riders;
};

// Rivals read like other players' handles: a first name with a tag, initial or number.
const std::array<Country, kCount>& Table() {
    // Built at the first call and kept for the rest of the run, so the references that Name and
    // RiderNames hand out stay valid.
    static const std::array<Country, kCount> table = {{
        {"INDIA", {"Aarav_K", "Ishaan77", "RaviRides", "Meera.S", "Kabir_X", "Tanvi99"}},
        {"BRAZIL", {"Thiago_BR", "Lucas.M", "Rafa_Grau", "Bia2Wheels", "Davi_RJ", "Caio_Turbo"}},
        {"INDONESIA", {"Budi_Motor", "Rizky.P", "Dewi_Gas", "Agus88", "Putri.W", "Bayu_Trail"}},
        {"EGYPT", {"Omar_Nile", "Youssef.A", "Nour_7", "Karim_Dune", "Salma.H", "Tarek_Ride"}},
        {"PAKISTAN", {"Ali_Raza9", "Hamza.K", "Ayesha_S", "Bilal_Moto", "Zain_786", "Sana.R"}},
        {"RUSSIA", {"Dima_Volk", "Sasha.K", "Nikita_77", "Olya_Moto", "Artyom.B", "Lena_Drift"}},
        {"USA", {"JakeWheelie", "Mia_T", "Tyler.Dirt", "Ava_Jumps", "Cody_MX", "Rileyy22"}},
        {"MEXICO", {"Diego_MX", "Sofi.R", "Mateo_Loco", "Vale_Moto", "Emi_Baja", "Santi.G"}},
        {"THAILAND", {"Nattapong_T", "Ploy.S", "Somchai_R", "Mali_99", "Krit_Moto", "Fah.P"}},
        {"UK", {"Olly_Scrambler", "Hattie.B", "Alfie_Revs", "Isla_M", "Freddie_99", "Poppy.W"}},
    }};
    return table;
}

// Horizontal bands from the bottom up, of equal height unless weights are given.
void Bands(TexturePainter& p, std::initializer_list<Color> bottomUp,
           std::initializer_list<float> weights = {}) {
    // With weights, each band takes its share of their sum: 1, 1, 2, 1, 1 add up to 6, so the
    // middle band is 26.7 high and the others 13.3. When weights are given there must be one for
    // each colour, because `w` advances once per band.
    float total = 0;
    for (float w : weights)
        total += w;
    float y = 0;
    auto w = weights.begin();
    for (Color c : bottomUp) {
        const float h =
            weights.size() ? kHf * *w++ / total : kHf / static_cast<float>(bottomUp.size());
        // The extra half pixel closes the seam that fractional heights could leave; the next band
        // paints over it.
        p.FillRect({0, y, kWf, h + 0.5f}, c);
        y += h;
    }
}

void VerticalBands(TexturePainter& p, std::initializer_list<Color> leftToRight) {
    // Equal shares only: three colours give bands 40 wide.
    const float w = kWf / static_cast<float>(leftToRight.size());
    float x = 0;
    for (Color c : leftToRight) {
        p.FillRect({x, 0, w + 0.5f, kHf}, c);
        x += w;
    }
}

std::vector<Vector2> Star(Vector2 c, float outer, float inner, float turnDeg = 90) {
    std::vector<Vector2> pts;
    // Ten points 36 degrees apart, alternately on the outer and the inner circle, make five tips.
    // The first tip points towards turnDeg, and the default of 90 is straight up.
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = (turnDeg + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// A band of width `w` from corner a to corner b.
void Diagonal(TexturePainter& p, Vector2 a, Vector2 b, float w, Color c) {
    const Vector2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The line's unit normal scaled to half the width, so the corners lie w / 2 to each side. From
    // (0, 0) to (120, 80) with w 16, len is about 144.2 and n about (-4.4, 6.7). The points a and
    // b must differ, or len is 0.
    const Vector2 n{-d.y / len * w * 0.5f, d.x / len * w * 0.5f};
    p.FillPolygon({{a.x + n.x, a.y + n.y},
                   {b.x + n.x, b.y + n.y},
                   {b.x - n.x, b.y - n.y},
                   {a.x - n.x, a.y - n.y}},
                  c);
}

void Draw(int index, TexturePainter& p) {
    const Color white = Color::FromBytes(250, 250, 250);
    const Color red = Color::FromBytes(214, 40, 52);
    const Color navy = Color::FromBytes(24, 40, 110);
    const Vector2 mid{kWf / 2, kHf / 2};
    switch (index) {
        case 0: {  // saffron, white and green, the navy wheel in the middle
            Bands(p, {Color::FromBytes(20, 136, 56), white, Color::FromBytes(255, 150, 40)});
            p.StrokeCircle(mid, 10, 2, navy);
            // Twelve spokes 30 degrees apart, 9 long, so they end just short of the ring's radius
            // of 10.
            for (int i = 0; i < 12; ++i) {
                const float a = 30.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
                p.Line(mid, {mid.x + 9 * std::cos(a), mid.y + 9 * std::sin(a)}, 1, navy);
            }
            break;
        }
        case 1:  // green field, yellow diamond, blue globe with its band
            p.Clear(Color::FromBytes(0, 150, 64));
            p.FillPolygon({{10, mid.y}, {mid.x, kHf - 8}, {kWf - 10, mid.y}, {mid.x, 8}},
                          Color::FromBytes(254, 214, 0));
            p.FillCircle(mid, 17, Color::FromBytes(20, 50, 140));
            p.FillArc({mid.x - 6, mid.y - 26}, 26, 30, 40, 120, white);
            break;
        case 2:  // red over white
            Bands(p, {white, red});
            break;
        case 3:  // red, white, black with the gold emblem
            Bands(p, {Color::FromBytes(20, 20, 20), white, Color::FromBytes(200, 16, 46)});
            p.FillPolygon({{mid.x, mid.y + 9},
                           {mid.x + 9, mid.y + 3},
                           {mid.x + 5, mid.y - 9},
                           {mid.x - 5, mid.y - 9},
                           {mid.x - 9, mid.y + 3}},
                          Color::FromBytes(200, 160, 40));
            break;
        case 4: {  // white hoist band, green field, crescent and star
            const Color green = Color::FromBytes(1, 102, 50);
            p.Clear(green);
            p.FillRect({0, 0, kWf * 0.25f, kHf}, white);
            const Vector2 c{kWf * 0.62f, mid.y};
            p.FillCircle(c, 20, white);
            // Painting a slightly smaller green circle over the white one, 7 to the right and 5
            // up, leaves the crescent. The order of the two circles matters.
            p.FillCircle({c.x + 7, c.y + 5}, 17, green);
            p.FillPolygon(Star({c.x + 13, c.y + 10}, 7, 3, 60), white);
            break;
        }
        case 5:  // white, blue, red
            Bands(p, {red, Color::FromBytes(0, 57, 166), white});
            break;
        case 6: {  // thirteen stripes, the blue canton with rows of stars
            // Stripe 0 is the bottom one and even stripes are red, so with thirteen both the
            // bottom and the top stripe are red.
            for (int i = 0; i < 13; ++i)
                p.FillRect({0, kHf * static_cast<float>(i) / 13, kWf, kHf / 13 + 0.5f},
                           i % 2 ? white : Color::FromBytes(178, 34, 52));
            // The canton spans the upper seven stripes: it starts at 6/13 of the height, about
            // 36.9, and is about 43.1 high, so its lower edge falls on a stripe boundary.
            const UiRect canton{0, kHf * 6 / 13, kWf * 0.4f, kHf * 7 / 13};
            p.FillRect(canton, Color::FromBytes(60, 59, 110));
            // The rows hold 6, 5, 6, 5 and 6 stars. Odd rows start 4 further right, half the
            // spacing of 8, which puts their stars between those of the rows above and below.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 6 - row % 2; ++col)
                    p.FillCircle({canton.x + 5 + 8 * static_cast<float>(col) + (row % 2) * 4,
                                  canton.y + 5 + 8 * static_cast<float>(row)},
                                 1.6f, white);
            break;
        }
        case 7:  // green, white, red with the emblem in the middle
            VerticalBands(p, {Color::FromBytes(0, 104, 71), white, Color::FromBytes(206, 17, 38)});
            p.FillCircle(mid, 9, Color::FromBytes(140, 90, 40));
            p.FillArc({mid.x, mid.y - 2}, 9, 12, 200, 340, Color::FromBytes(40, 130, 60));
            break;
        case 8:  // red, white, a double blue band, white, red
            Bands(p,
                  {Color::FromBytes(165, 25, 49), white, Color::FromBytes(45, 42, 74), white,
                   Color::FromBytes(165, 25, 49)},
                  {1, 1, 2, 1, 1});
            break;
        // Index 9 lands here; CountryFlag clamps before it calls Draw, so no other index does.
        default: {  // blue field, the crosses over the saltires
            p.Clear(Color::FromBytes(1, 33, 105));
            const Color r = Color::FromBytes(200, 16, 46);
            // Each layer covers part of the one before: wide white diagonals, narrow red ones,
            // then the upright cross. Its white arms are 26 wide and its red ones 16, which leaves
            // a white border of 5 on each side.
            Diagonal(p, {0, 0}, {kWf, kHf}, 16, white);
            Diagonal(p, {0, kHf}, {kWf, 0}, 16, white);
            Diagonal(p, {0, 0}, {kWf, kHf}, 5, r);
            Diagonal(p, {0, kHf}, {kWf, 0}, 5, r);
            p.FillRect({mid.x - 13, 0, 26, kHf}, white);
            p.FillRect({0, mid.y - 13, kWf, 26}, white);
            p.FillRect({mid.x - 8, 0, 16, kHf}, r);
            p.FillRect({0, mid.y - 8, kWf, 16}, r);
            break;
        }
    }
    // A thin dark edge so a white band never melts into a light panel.
    p.StrokeRoundedRect({0.5f, 0.5f, kWf - 1, kHf - 1}, 2, 1.5f, Color(0, 0, 0, 0.35f));
}

}  // namespace

int Clamp(int index) {
    // An index out of range does not go to the nearest end: 12 gives 0, not 9.
    return index < 0 || index >= kCount ? 0 : index;
}

const std::string& Name(int index) {
    return Table()[static_cast<std::size_t>(Clamp(index))].name;
}

const std::vector<std::string>& RiderNames(int index) {
    return Table()[static_cast<std::size_t>(Clamp(index))].riders;
}

std::shared_ptr<engine::Sprite> CountryFlag(int index) {
    static std::array<std::shared_ptr<engine::Sprite>, kCount> made;
    const int i = Clamp(index);
    // A reference into the cache, so the assignment below fills the slot and later calls return
    // the same sprite without painting again.
    std::shared_ptr<engine::Sprite>& flag = made[static_cast<std::size_t>(i)];
    if (!flag) {
        auto tex = std::make_shared<engine::Texture2D>(kW, kH);
        TexturePainter p(*tex);
        Draw(i, p);
        // Apply has to come after the drawing and before the texture is moved into the sprite,
        // since `tex` must not be used after that.
        tex->Apply();
        flag = engine::Sprite::Create(std::move(tex), Name(i));
    }
    return flag;
}

}  // namespace game::countries
