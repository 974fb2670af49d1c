/*
 * Holds pixels on the CPU side and fills them from image files or memory. Both loaders decode with
 * stb_image to four channels and hand the buffer to FromStb, which checks it, flips the rows and
 * frees it. Failed loads return null with a message, while the constructor and SetPixels32 throw
 * on bad sizes. The pixel setters change only the CPU copy; Apply marks it for upload.
 */
#include "engine/render/texture2d.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {
constexpr int kMaxSize = 8192;

// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.7 becomes 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// stb_image hands rows top first; ours are bottom first.
std::shared_ptr<Texture2D> FromStb(unsigned char* data, int w, int h, const std::string& what,
                                   std::string* error) {
    if (!data) {
        if (error) *error = what + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    // Checked before the texture is made, since the constructor would throw for such a size and
    // the decoded data would leak.
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) {
        stbi_image_free(data);
        if (error) *error = what + ": image size out of range";
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Row y comes from row h - 1 - y: with h = 3, row 0 is copied from row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)],
                    data + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4,
                    static_cast<std::size_t>(w) * 4);
    stbi_image_free(data);
    tex->SetPixels32(std::move(pixels));
    tex->name = what;
    return tex;
}
}  // namespace

// The row copies in FromStb also depend on this, as they write raw RGBA bytes over Color32 values.
static_assert(sizeof(Color32) == 4, "Color32 is uploaded as packed RGBA8");

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture2D::Texture2D(int width, int height, Color fill) : width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        throw std::invalid_argument("Texture2D: size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is out of range");
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Color32::From(fill));
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return FromStb(data, w, h, path, error);
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const void* bytes, std::size_t size,
                                                     std::string* error) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "image data too large";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes),
                                                static_cast<int>(size), &w, &h, &channels, 4);
    return FromStb(data, w, h, "image", error);
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Built on the first call and shared from then on, so writing to its pixels changes it for
    // every user.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "white";
        return t;
    }();
    return white;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // In a texture 4 wide, x = -3 reads column 0 and x = 9 reads column 3.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

void Texture2D::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    // The dimensions stay fixed for the texture's lifetime, and the pixel indexing relies on the
    // count matching them.
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D: " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " texture");
    pixels_ = std::move(pixels);
}

}  // namespace engine
