#pragma once
// --render-icons DIR: the desktop icons, drawn by the game's own renderer from the icon scene
// (offscreen when there is no display), as DIR/hicolor/<n>x<n>/apps/stuntbike.png for n = 64,
// 128 and 256.
#include <string>

namespace stuntbike {

// 0 when all three were written; 1 (with a line on stderr) otherwise.
int RenderIcons(const std::string& dir);

}  // namespace stuntbike
