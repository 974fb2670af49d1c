#pragma once
// UTF-8 helpers for text widgets: decoding for layout, code-point counting for character
// limits, and cleaning of text that arrives from the platform.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. Malformed or overlong sequences,
// surrogates and values above U+10FFFF decode as U+FFFD and consume one byte.
char32_t Next(std::string_view s, std::size_t& pos);
// Number of code points (each malformed byte counts as one).
std::size_t Length(std::string_view s);
// Byte offset of code point number `index` (the size of `s` when past the end).
std::size_t OffsetOf(std::string_view s, std::size_t index);
// Byte offset of the start of the code point that ends at `pos` (0 at the start).
std::size_t Previous(std::string_view s, std::size_t pos);
void Append(std::string& out, char32_t cp);
// Well-formed UTF-8 with malformed bytes replaced by U+FFFD; with `singleLine`, control
// characters (newlines included) are dropped.
std::string Sanitize(std::string_view s, bool singleLine);

}  // namespace engine::utf8
