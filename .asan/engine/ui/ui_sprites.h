#pragma once
// Pictures made in code for interface widgets: white shapes on clear (tinted by the image's
// colour) for panels, icons and gauges, and coloured ones for flags and swatches. The common
// shapes are made once and shared; ask again and the same sprite comes back.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class UiIcon {
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    ChevronDown,  // the mark of a drop-down list
    Play,
    Pause,
    Restart,
    Home,
    Settings,
    Check,
    Cross,
    Star,
    Lock,
    Flame,  // nitro
    Sound,
    LeanBack,     // a curved arrow turning anticlockwise
    LeanForward,  // and clockwise
};

// A flag made of stripes (equal, or in the proportions of `weights`), with an optional emblem
// in the middle (or, for a canton, at the top of the hoist side).
struct FlagDesign {
    enum class Emblem { None, Disc, Ring, Star, Crescent, Diamond, Canton, Cross };
    std::vector<Color> stripes;
    std::vector<float> weights;  // empty: equal stripes
    bool vertical = false;       // stripes side by side instead of stacked
    Emblem emblem = Emblem::None;
    Color emblemColor = Color::white();
    Color emblemAccent = Color::white();  // second colour (the diamond's disc, the cross's edge)
    float emblemSize = 0.4f;              // fraction of the flag's height
};

namespace ui_sprites {

// A rounded rectangle, sliced so it stretches to any size with round corners of `radius`
// texels (drawn at one canvas unit per texel).
std::shared_ptr<Sprite> RoundedPanel(int radius = 16);
// The outline of a rounded rectangle, `thickness` texels wide, sliced.
std::shared_ptr<Sprite> RoundedOutline(int radius = 16, int thickness = 3);
std::shared_ptr<Sprite> Circle();
// A ring whose width is `thickness` of its radius (0..1); a radial fill of it makes a gauge.
std::shared_ptr<Sprite> Ring(float thickness = 0.25f);
std::shared_ptr<Sprite> Icon(UiIcon icon);
// A dial: a dim full ring with tick marks (for the nitro gauge's face).
std::shared_ptr<Sprite> GaugeFace(int ticks = 12);
// A vertical gradient, for backgrounds.
std::shared_ptr<Sprite> Gradient(Color bottom, Color top);
// A colour sample with a rounded dark edge.
std::shared_ptr<Sprite> Swatch(Color color);
// A flag picture, 3:2, named `name` (the name screens show).
std::shared_ptr<Sprite> Flag(const FlagDesign& design, const std::string& name);

}  // namespace ui_sprites
}  // namespace engine
