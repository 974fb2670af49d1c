// Shrinking a picture for icons: each pixel is the rounded mean of its block.
#include <gtest/gtest.h>

#include "engine/render/screenshot.h"

namespace {

TEST(Downscale, EachPixelIsTheMeanOfItsBlockAndLeftoversAreDropped) {
    engine::Image image;
    image.width = 5;  // the fifth column does not fill a block
    image.height = 2;
    image.rgba.assign(5 * 2 * 4, 0);
    auto set = [&](int x, int y, std::uint8_t v) {
        for (int c = 0; c < 4; ++c)
            image.rgba[static_cast<std::size_t>((y * 5 + x) * 4 + c)] = v;
    };
    set(0, 0, 10), set(1, 0, 20), set(0, 1, 30), set(1, 1, 41);  // mean 25.25
    set(2, 0, 255), set(3, 0, 255), set(2, 1, 0), set(3, 1, 1);  // mean 127.75
    set(4, 0, 200), set(4, 1, 200);

    const engine::Image out = engine::Downscale(image, 2);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.pixel(0, 0)[0], 25);
    EXPECT_EQ(out.pixel(1, 0)[2], 128);
}

}  // namespace
