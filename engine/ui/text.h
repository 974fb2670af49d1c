#pragma once
// A text widget: a UTF-8 string drawn with a TrueType font inside its rect, aligned by one of
// nine anchors, wrapped at word boundaries when `wrap` is set, optionally shrunk to fit
// (best fit) and drawn with a shadow or an outline for legibility over the 3D view. `fontSize`
// is in canvas units; glyphs are rasterized at the size they appear on screen.
//
// Texts do not catch touches by default (raycastTarget false), so a label never blocks the
// widget it sits on or next to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    enum class Effect { None, Shadow, Outline };

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    // A text passed by reference is copied into the text's own storage, whose room is kept: set
    // mid-ride, it allocates nothing when room for it was made beforehand (ReserveText).
    void SetText(const std::string& text) {
        if (text != text_) {
            text_ = text;
            ++version_;
        }
    }
    void SetText(std::string&& text) {
        if (text != text_) {
            text_ = std::move(text);
            ++version_;
        }
    }
    // Makes room for a text of `length` characters, so that setting one later allocates nothing.
    void ReserveText(std::size_t length) { text_.reserve(length); }

    int fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    FontStyle fontStyle = FontStyle::Normal;
    std::shared_ptr<Font> font;  // none: the default font of `fontStyle`
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;  // shrink down to resizeTextMinSize until it fits
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;  // best fit never grows past fontSize either
    Effect effect = Effect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1.5f, -1.5f};

    // The size the text needs at its font size, in canvas units: unwrapped, or wrapped at
    // `wrapWidth` when it is positive. Zero without a font.
    Vector2 PreferredSize(float wrapWidth = 0);
    // The font size used in the last layout (differs from fontSize with best fit).
    int resolvedFontSize() const { return resolvedSize_; }
    // Lines in the last layout.
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The box around the drawn glyphs in node space, from the last layout (empty before it or
    // without glyphs): compare it with the rect to find text that overflows.
    UiRect inkBounds() const;
    // The caret box before the code point at byte `offset` of text() (the end when past it),
    // in node space, from the last layout. False before the text was laid out.
    bool CaretRect(std::size_t offset, UiRect& out) const;

    void Populate(UiDrawList& out, const UiRect& rect) override;
    // Lays the text out for `rect` at `pixelScale` screen pixels per unit (done by Populate;
    // public for measuring without drawing).
    void Layout(const UiRect& rect, float pixelScale);

  private:
    struct Line {
        int begin = 0, end = 0;  // code point indices, end exclusive (trailing spaces kept)
        float width = 0;         // pixels, trailing spaces left out
    };
    struct Quad {
        UiRect box;  // node space
        Vector2 uv0, uv1;
        int page = 0;
    };
    struct Stop {
        std::uint32_t byte = 0;
        float x = 0;  // node space
        int line = 0;
    };
    struct Key {
        std::uint64_t version = 0;
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        float rectW = 0, rectH = 0, rectX = 0, rectY = 0, scale = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, bestFit = false;
        bool operator==(const Key&) const = default;
    };

    Font* ResolveFont() const;
    void Decode();
    // Breaks the decoded text into lines at `px`; returns the widest line in pixels.
    float BreakLines(Font& f, int px, float maxWidth);
    int ChooseSize(Font& f, const UiRect& rect, float pixelScale);

    std::string text_;
    std::uint64_t version_ = 1;
    Key key_;
    bool laidOut_ = false;
    int resolvedSize_ = 0;
    float lineHeight_ = 0, ascent_ = 0, descent_ = 0;  // node space, of the last layout
    std::vector<char32_t> cps_;
    std::vector<std::uint32_t> bytes_;  // byte offset of each code point
    std::uint64_t decodedVersion_ = 0;
    std::vector<Line> lines_;
    std::vector<Quad> quads_;
    std::vector<Stop> stops_;
    std::vector<float> lineBaselines_;
};

}  // namespace engine
