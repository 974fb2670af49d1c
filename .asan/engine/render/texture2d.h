#pragma once
// An RGBA8 picture. Row 0 is the bottom row, so texture coordinate (0, 0) is the bottom-left
// pixel, as the engine's textures are addressed. Pixel changes reach the GPU after Apply().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gpu_resource.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D : public GpuResource {
  public:
    // Throws std::invalid_argument for a size outside 1..8192.
    Texture2D(int width, int height, Color fill = Color::white());

    // Loads PNG, JPEG, BMP, TGA and the other formats stb_image reads. Returns nullptr and
    // fills `error` (when given) on failure.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path,
                                                   std::string* error = nullptr);
    static std::shared_ptr<Texture2D> LoadFromMemory(const void* data, std::size_t size,
                                                     std::string* error = nullptr);
    // A shared 1x1 white texture, used where a material has none.
    static const std::shared_ptr<Texture2D>& White();

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    // Out-of-range coordinates are clamped for reads and ignored for writes.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    void Fill(Color c);
    const std::vector<Color32>& pixels32() const { return pixels_; }
    // Throws std::invalid_argument when the count is not width * height.
    void SetPixels32(std::vector<Color32> pixels);
    // Sends the pixel changes (and filter or wrap changes) to the GPU on the next draw.
    void Apply() { MarkChanged(); }

  private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
};

}  // namespace engine
