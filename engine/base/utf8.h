#pragma once
// UTF-8 checks for text that comes from outside (files, command lines, stored values) before it
// reaches JSON writers and logs, which need valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The offset of the first byte that does not start a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points above U+10FFFF included), or npos when all of it is valid.
std::size_t FirstInvalidUtf8(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return FirstInvalidUtf8(text) == std::string_view::npos;
}
// The text with every byte that is not part of a well-formed sequence written as "\xNN", so a
// line that holds stray bytes is still written whole and shows what they were.
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace engine
