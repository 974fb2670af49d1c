/*
 * Moves RGBA images between renderer, memory and image files. SaveScreenshot reads the last frame
 * back and passes it to WritePng; ReadImage goes the other way, and Downscale averages blocks of
 * pixels. Images in memory have the bottom row first and files the top row first, so both file
 * functions reverse the rows.
 */
#include "engine/render/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace engine {

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    // The byte count must match the size exactly, because the row copies below rely on it.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "no image to write";
        return false;
    }
    // PNG rows run top first.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &image.rgba[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(),
                        static_cast<int>(row))) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadImage(const std::string& path, Image& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` only receives
    // the file's own count. `out` stays untouched if loading fails.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    data + static_cast<std::size_t>(h - 1 - y) * row, row);
    stbi_image_free(data);
    return true;
}

Image Downscale(const Image& image, int factor) {
    Image out;
    // A factor below 1 gives a same-size copy. One larger than a side gives that side length 0, an
    // image WritePng refuses.
    if (factor < 1) factor = 1;
    out.width = image.width / factor;
    out.height = image.height / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const int area = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += image.pixel(x * factor + dx, y * factor + dy)[c];
                // Adding half the area rounds to nearest: with factor 2, a sum of 43 gives (43 +
                // 2) / 4 = 11, where plain division would give 10.
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + area / 2) / area);
            }
    return out;
}

bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string* error) {
    Image image;
    if (!renderer.ReadPixels(image)) {
        if (error) *error = std::string("the ") + renderer.name() + " renderer cannot read back";
        return false;
    }
    return WritePng(image, path, error);
}

}  // namespace engine
