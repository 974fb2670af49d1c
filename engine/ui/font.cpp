/*
 * Loads TrueType fonts through stb_truetype and draws their glyphs on demand into atlas pages.
 * GetGlyph caches by character and size; on a miss it measures the glyph, gets room from Place,
 * writes the pixels and marks the page dirty. ApplyChanges has to follow before the pages are
 * drawn, as it calls Apply on the dirty textures. Measure reads the same cache without adding to
 * it, so laying out text takes no atlas space.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // transparent pixels between glyphs so filtering never bleeds

std::vector<std::string>& ExtraDirectories() {
    // Built on first use, so a directory can be added even while other files' statics are being
    // initialised.
    static std::vector<std::string> dirs;
    return dirs;
}

// Where Debian and the other common distributions keep DejaVu.
constexpr const char* kSystemDirectories[] = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
    "/usr/share/fonts/truetype",        "/usr/local/share/fonts",  "/usr/local/share/fonts/dejavu",
};

std::uint64_t Key(char32_t cp, int size) {
    // The size fills the high 32 bits and the character the low ones, so no two pairs collide:
    // size 16 with 'A' gives 0x1000000041.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | cp;
}

bool FileExists(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}
}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const std::size_t slash = path.find_last_of('/');
    return LoadMemory(std::move(bytes), slash == std::string::npos ? path : path.substr(slash + 1),
                      error);
}

std::shared_ptr<Font> Font::LoadMemory(std::vector<unsigned char> bytes, std::string name,
                                       std::string* error) {
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    f->data_ = std::move(bytes);
    // Index 0 picks the first font of a collection. An empty buffer counts as a failure without
    // being probed, as the probe reads its first bytes.
    const int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    // The font info keeps a pointer into data_, so those bytes must stay in place and unchanged
    // for the font's whole life.
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->data_.data(), offset)) {
        if (error) *error = f->name_ + " is not a TrueType font";
        return nullptr;
    }
    return f;
}

void Font::AddSearchDirectory(std::string dir) {
    ExtraDirectories().push_back(std::move(dir));
}

std::string Font::FindFontFile(const std::string& fileName) {
    // Added directories are searched first, in the order they were added, so a bundled copy wins
    // over the system's. An empty result means the file was not found.
    for (const std::string& d : ExtraDirectories())
        if (FileExists(d + "/" + fileName)) return d + "/" + fileName;
    for (const char* d : kSystemDirectories) {
        std::string p = std::string(d) + "/" + fileName;
        if (FileExists(p)) return p;
    }
    return {};
}

const std::shared_ptr<Font>& Font::Default(bool bold) {
    static std::shared_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before the attempt, so a missing font is searched for and logged once per weight. It
        // also means that a directory added after the first call no longer helps, and that callers
        // keep getting null.
        tried[i] = true;
        const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        const std::string path = FindFontFile(file);
        std::string error;
        if (!path.empty()) fonts[i] = LoadFile(path, &error);
        if (!fonts[i])
            Log("Font not found: " + file + (error.empty() ? "" : " (" + error + ")") +
                "; texts that use it draw nothing");
    }
    return fonts[i];
}

int Font::DrawnSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (pixelSize <= kExactPixelSizes) return pixelSize;
    // Steps of 6%: a glyph is stretched by 3% at most, which bilinear filtering hides.
    int below = kExactPixelSizes;
    for (;;) {
        const int above = std::min(kMaxPixelSize, static_cast<int>(std::lround(below * 1.06)));
        // Picks the nearer of two neighbouring steps, the smaller on a tie. From a step of 50 the
        // next are 53 and 56, so 54 is drawn at 53 and 55 at 56. The loop ends because pixelSize
        // was clamped to the maximum at which the steps stop.
        if (pixelSize <= above) return pixelSize - below <= above - pixelSize ? below : above;
        below = above;
    }
}

Font::LineMetrics Font::Metrics(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    // Scales the em square, not the ascent-to-descent height, to pixelSize. The descent is
    // normally negative, being measured upwards from the baseline.
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    return {ascent * s, descent * s, gap * s};
}

float Font::Kerning(int glyphA, int glyphB, int pixelSize) const {
    // Glyph 0 is the font's missing-character glyph, which has no meaningful pairs.
    if (glyphA == 0 || glyphB == 0) return 0;
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB)) * s;
}

bool Font::Place(int w, int h, int& x, int& y, int& page) {
    // Packs glyphs in shelves: left to right, then a new shelf above the tallest glyph of the
    // last, then a new page. Earlier shelves and pages are not revisited. A glyph too big for an
    // empty page is refused.
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty()) shelfX_ = shelfY_ = shelfHeight_ = kPageSize;  // forces a first page
    if (shelfX_ + w + kPadding > kPageSize) {                          // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kPageSize) {  // next page
        // White even where transparent, so filtering at a glyph's edge blends only the alpha and
        // leaves no dark fringe.
        auto tex = std::make_shared<Texture2D>(kPageSize, kPageSize, Color(1, 1, 1, 0));
        tex->name = name_ + " glyphs " + std::to_string(pages_.size());
        tex->wrapMode = TextureWrapMode::Clamp;
        pages_.push_back(std::move(tex));
        // Must grow together with pages_, because both are indexed by the page number.
        pageDirty_.push_back(true);
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    // The gap lies left of and below the glyph. On a new page a glyph 10 wide sits at x = 1 to 10,
    // shelfX_ becomes 11 and the next glyph starts at 12, leaving column 11 clear.
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    page = static_cast<int>(pages_.size()) - 1;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

Font::Advance Font::Measure(char32_t codepoint, int pixelSize) const {
    // The same clamp as in GetGlyph, so both form the same key and agree on the advance.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = glyphs_.find(Key(codepoint, pixelSize)); it != glyphs_.end())
        return {it->second.glyphIndex, it->second.advance};
    const stbtt_fontinfo* info = &impl_->info;
    Advance a;
    a.glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, a.glyphIndex, &advance, &bearing);
    a.advance = static_cast<float>(advance) * s;
    return a;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = Key(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    const stbtt_fontinfo* info = &impl_->info;
    const Advance a = Measure(codepoint, pixelSize);
    g.glyphIndex = a.glyphIndex;
    g.advance = a.advance;
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    // A blank glyph such as the space keeps a box of zero size; it gets no page but still has its
    // advance.
    if (!stbtt_IsGlyphEmpty(info, g.glyphIndex))
        stbtt_GetGlyphBitmapBox(info, g.glyphIndex, s, s, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    int px = 0, py = 0, page = -1;
    if (w > 0 && h > 0 && Place(w, h, px, py, page)) {
        scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeGlyphBitmap(info, scratch_.data(), w, h, w, s, s, g.glyphIndex);
        Texture2D& tex = *pages_[static_cast<std::size_t>(page)];
        // The bitmap's rows run top down, the texture's bottom up.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                tex.SetPixel32(
                    px + col, py + (h - 1 - row),
                    {255, 255, 255,
                     scratch_[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(col)]});
        pageDirty_[static_cast<std::size_t>(page)] = true;
        g.page = page;
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        // stb_truetype's y grows downwards, so the values are negated and swapped: a box from -12
        // to 3 becomes y0 = -3 and y1 = 12, measured up from the baseline.
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
        const float inv = 1.0f / kPageSize;
        g.uv0 = {static_cast<float>(px) * inv, static_cast<float>(py) * inv};
        g.uv1 = {static_cast<float>(px + w) * inv, static_cast<float>(py + h) * inv};
    }
    // Glyphs without a picture are stored too, with page -1 if none was placed, so they are not
    // tried again.
    return glyphs_.emplace(key, g).first->second;
}

void Font::ApplyChanges() {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pageDirty_[i]) {
            pages_[i]->Apply();
            pageDirty_[i] = false;
        }
}

}  // namespace engine
