#pragma once
// Writing a whole output file (a report, a picture) so that a full disk or an unwritable place
// is reported instead of leaving a short or empty file behind a claim of success.
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at path with bytes. False, with the reason (the system's words) in error,
// when the file could not be opened or not every byte reached it.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
