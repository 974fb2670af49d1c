#pragma once
// A colour ramp a designer keeps as data (for baking ramp textures in the editor); the game
// reads none of it.
#include <vector>

#include "engine/math/color.h"

namespace game {

struct RampAsset {
    struct ColorKey {
        float time = 0;  // 0..1 along the ramp
        engine::Color color;
    };
    std::vector<ColorKey> gradient;  // empty by default
    int size = 16;                   // texels along the ramp
    bool up = false;                 // the ramp runs bottom to top instead of left to right
    bool overwriteExisting = true;   // baking replaces a texture of the same name
};

}  // namespace game
