/*
 * Checks texture pixel access, and the path of an image through a PNG file and back. Row 0 is the
 * bottom row in both Image and Texture2D, while PNG stores the top row first, so writing and
 * loading must each flip the rows. Failed loads return null and fill in the error text.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/screenshot.h"

namespace engine {
namespace {

std::string TempPath(const char* name) {
    return (testing::TempDir() + name);
}

TEST(TextureTest, PixelsAreAddressedFromTheBottomRow) {
    Texture2D t(3, 2, Color::black());
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(2, 1, Color::blue());
    t.SetPixel(5, 5, Color::green());  // outside: ignored
    EXPECT_EQ(t.GetPixel(0, 0), Color::red());
    EXPECT_EQ(t.GetPixel(2, 1), Color::blue());
    // Clamped to the last column and row, (2, 1), which was set to blue.
    EXPECT_EQ(t.GetPixel(9, 9), Color::blue());  // reads clamp
    EXPECT_EQ(t.pixels32()[0], Color32::From(Color::red()));
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    // Five pixels do not fit a 3x2 texture, which needs exactly six.
    EXPECT_THROW(t.SetPixels32(std::vector<Color32>(5)), std::invalid_argument);
}

// A PNG written from a read-back image and loaded as a texture keeps its orientation: the
// image's bottom row is the texture's row 0, and the file has the top row first.
TEST(TextureTest, PngRoundTripKeepsRowOrder) {
    Image img;
    img.width = 2;
    img.height = 2;
    // Four bytes per pixel, 16 in all. The rows differ in colour so that a missed flip would swap
    // red and blue.
    img.rgba = {255, 0, 0,   255, 255, 0, 0,   255,   // bottom row red
                0,   0, 255, 255, 0,   0, 255, 255};  // top row blue
    const std::string path = TempPath("rows.png");
    std::string error;
    ASSERT_TRUE(WritePng(img, path, &error)) << error;

    auto tex = Texture2D::LoadFromFile(path, &error);
    ASSERT_NE(tex, nullptr) << error;
    EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(tex->GetPixel32(1, 1), (Color32{0, 0, 255, 255}));

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fromMemory = Texture2D::LoadFromMemory(bytes.data(), bytes.size(), &error);
    ASSERT_NE(fromMemory, nullptr) << error;
    EXPECT_EQ(fromMemory->pixels32(), tex->pixels32());

    Image back;
    ASSERT_TRUE(ReadImage(path, back, &error)) << error;
    EXPECT_EQ(back.rgba, img.rgba);
    std::remove(path.c_str());
}

TEST(TextureTest, UnreadableFilesFailWithAReason) {
    std::string error;
    EXPECT_EQ(Texture2D::LoadFromFile(TempPath("missing.png"), &error), nullptr);
    EXPECT_FALSE(error.empty());
    const char junk[] = "not an image";
    // Emptied so that the next check cannot pass on the message left by the missing file.
    error.clear();
    EXPECT_EQ(Texture2D::LoadFromMemory(junk, sizeof junk, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Has no size and no pixels, which the writer must refuse.
    Image empty;
    EXPECT_FALSE(WritePng(empty, TempPath("empty.png"), &error));
}

}  // namespace
}  // namespace engine
