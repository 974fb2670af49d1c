/*
 * Decodes, counts, steps through and cleans UTF-8 held in byte strings. Next is the core: Length,
 * OffsetOf, Previous and Sanitize all rely on it, so they agree on where a code point starts and
 * on how malformed bytes count. Append is the encoder, and Sanitize joins the two by decoding its
 * input and encoding what it keeps.
 */
#include "engine/ui/utf8.h"

namespace engine::utf8 {

// The caller must ensure `pos` is below s.size(), as the first byte is read unchecked. Every path
// advances `pos` by at least one, which is what lets the loops below end.
char32_t Next(std::string_view s, std::size_t& pos) {
    // Plain char may be signed, and a lead byte such as 0xC3 would then be negative and pass the
    // ASCII test.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this sequence length; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {  // truncated sequence
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Skipping just the lead byte lets the byte that broke the sequence be decoded in its
            // own right.
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::size_t Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n)
        Next(s, pos);
    return n;
}

std::size_t OffsetOf(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < s.size(); ++i)
        Next(s, pos);
    return pos;
}

std::size_t Previous(std::string_view s, std::size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) pos = s.size();
    // Walk back over at most three continuation bytes, then check that the sequence found
    // really ends at `pos`; a malformed tail counts as a single byte.
    std::size_t start = pos - 1;
    for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80;
         ++i)
        --start;
    // For bytes 61 80 and pos 2 the walk reaches 0, but decoding there ends at 1, so the stray 80
    // stands alone and 1 is returned.
    std::size_t probe = start;
    Next(s, probe);
    return probe == pos ? start : pos - 1;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Sanitize(std::string_view s, bool singleLine) {
    std::string out;
    // Only a first guess: a malformed byte grows into the three bytes of U+FFFD.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t cp = Next(s, pos);
        const bool control = cp < 0x20 || cp == 0x7F;
        // Multi-line text keeps newline and tab, but carriage return is dropped in both modes.
        if (control && (singleLine || (cp != '\n' && cp != '\t'))) continue;
        Append(out, cp);
    }
    return out;
}

}  // namespace engine::utf8
