#pragma once
// A TrueType font and its glyph atlas. Glyphs are rasterized at the pixel size they are drawn
// at, on first use, into atlas pages (white with the glyph's coverage in alpha, so the vertex
// colour tints them); a page that fills up is followed by a new one, so glyphs already placed
// never move.
//
// The default fonts (DejaVu Sans and DejaVu Sans Bold) are looked up at run time in the
// folders added with AddSearchDirectory, then in the usual system font folders. A missing
// font is logged once and the texts that need it draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

class Font {
  public:
    static constexpr int kPageSize = 512;
    static constexpr int kMaxPixelSize = 200;
    // Sizes up to this are drawn exactly; larger ones from the nearest of a ladder of sizes
    // about 6% apart, scaled by the rest (see DrawnSize).
    static constexpr int kExactPixelSizes = 48;
    // The size whose glyphs draw a text of `pixelSize` pixels: a text that zooms (a countdown,
    // a popup) then fills the atlas with a glyph set for each step of the ladder it passes,
    // not for every pixel size.
    static int DrawnSize(int pixelSize);

    struct LineMetrics {
        float ascent = 0;   // pixels above the baseline
        float descent = 0;  // pixels below it (negative)
        float lineGap = 0;
        float lineHeight() const { return ascent - descent + lineGap; }
    };
    struct Glyph {
        int glyphIndex = 0;
        int page = -1;  // -1: nothing to draw (a space, or no room)
        // Box relative to the pen on the baseline, pixels, Y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Vector2 uv0, uv1;
        float advance = 0;  // pixels
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (with the reason in `error`) when the file cannot be read or is not a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Font> LoadMemory(std::vector<unsigned char> bytes, std::string name,
                                            std::string* error = nullptr);
    // DejaVu Sans, or DejaVu Sans Bold; null when it cannot be found.
    static const std::shared_ptr<Font>& Default(bool bold = false);
    // Searched before the system folders, in the order added. Affects later look-ups only.
    static void AddSearchDirectory(std::string dir);
    // The path of a font file found in the search folders, or empty.
    static std::string FindFontFile(const std::string& fileName);

    const std::string& name() const { return name_; }
    LineMetrics Metrics(int pixelSize) const;
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // A glyph's index and advance at a size, as GetGlyph gives them, without drawing it into
    // the atlas: measuring a text at sizes it is never drawn at (a best fit tries several)
    // leaves no glyphs behind.
    struct Advance {
        int glyphIndex = 0;
        float advance = 0;  // pixels
    };
    Advance Measure(char32_t codepoint, int pixelSize) const;
    float Kerning(int glyphA, int glyphB, int pixelSize) const;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::shared_ptr<Texture2D>& page(int i) const {
        return pages_.at(static_cast<std::size_t>(i));
    }
    // Marks pages that received glyphs since the last call for upload.
    void ApplyChanges();
    std::size_t glyphCount() const { return glyphs_.size(); }

  private:
    struct Impl;
    Font();
    bool Place(int w, int h, int& x, int& y, int& page);

    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    std::vector<bool> pageDirty_;
    std::vector<unsigned char> scratch_;  // one glyph's bitmap
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
