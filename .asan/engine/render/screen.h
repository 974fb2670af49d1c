#pragma once
// The current world's screen: the drawable size in pixels (1280x720 headless).
namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    // Dots per inch of the display (96 where the platform does not say).
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
