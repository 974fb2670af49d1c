#pragma once
// Reading a frame back and writing it as PNG.
#include <string>

#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine {

// Writes the renderer's last frame to `path`. False, with the reason in `error`, when the
// backend cannot read back (the headless one) or the file cannot be written.
bool SaveScreenshot(Renderer& renderer, const std::string& path, std::string* error = nullptr);
// PNG of an image (rows bottom first, as read back; the file has the top row first).
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);
// The image shrunk by a whole `factor`, each pixel the mean of a factor × factor block (sizes
// not divisible by it lose their last rows and columns).
Image Downscale(const Image& image, int factor);
// Reads a PNG (or any stb_image format) into an image with rows bottom first.
bool ReadImage(const std::string& path, Image& out, std::string* error = nullptr);

}  // namespace engine
