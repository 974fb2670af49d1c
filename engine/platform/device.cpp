/*
 * Answers device questions from three process-wide settings: the report path, the stated memory
 * figures and the reachability mode. The setters only store, and the mode is looked at on every
 * query, so a change shows at the next call. In Automatic mode the kernel's route table is read
 * afresh each time and nothing is cached. The two parsers write their output only on success and
 * leave applying it to the caller.
 */
#include "engine/platform/device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace engine {
namespace {
std::string g_memoryPath = "/proc/meminfo";
ReachabilityMode g_mode = ReachabilityMode::Automatic;
std::optional<MemoryFigures> g_statedMemory;

// One line of the route table: its interface and destination, the first two fields.
bool IsDefaultRoute(std::string_view line) {
    // Cuts the next field off the front of `line`, a by-value view, so the caller's buffer stays
    // untouched. With no blank after the field, npos is clamped to the rest of the line.
    auto field = [&line] {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) return std::string_view{};
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view f = line.substr(0, end);
        line.remove_prefix(end);
        return f;
    };
    const std::string_view iface = field();
    const std::string_view dest = field();
    // Destinations are printed as eight hex digits, so all zeros is the default route: "eth0
    // 00000000" matches, "eth0 0000A8C0" does not.
    return dest == "00000000" && iface != "lo";
}

// Read with a buffer on the stack: the play-time counter asks for it during rides.
bool HasDefaultRoute() {
    const int fd = ::open("/proc/net/route", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[1024];
    char line[256];
    std::size_t length = 0;
    bool header = true, found = false;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got && !found; ++i) {
            if (chunk[i] != '\n') {
                // `line` and `length` outlive each read, so a line split between two chunks is
                // joined. Bytes beyond 256 are dropped, as only the first two fields count.
                if (length < sizeof line) line[length++] = chunk[i];
                continue;
            }
            // The first line holds column titles and is never tested.
            found = !header && IsDefaultRoute({line, length});
            header = false;
            length = 0;
        }
        if (found) break;
    }
    ::close(fd);
    // Tests a last line that ended without a newline; after a newline `length` is 0 and the empty
    // line gives false.
    return found || (!header && IsDefaultRoute({line, length}));
}
}  // namespace

const std::string& Device::memoryReportPath() {
    return g_memoryPath;
}
void Device::SetMemoryReportPath(std::string path) {
    g_memoryPath = std::move(path);
}
void Device::SetStatedMemory(std::optional<MemoryFigures> figures) {
    g_statedMemory = figures;
}
const std::optional<MemoryFigures>& Device::statedMemory() {
    return g_statedMemory;
}

bool Device::ParseMemoryFigures(const std::string& text, MemoryFigures& out) {
    // Whole megabytes that still fit the report's kB figures in 32 bits.
    constexpr long kMaxMB = 0x7fffffff / 1024;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    long figures[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, colon), text.substr(colon + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& p = parts[i];
        // Seven digits are enough for kMaxMB (2097151) and keep stol from overflowing. A second
        // colon, as in "1:2:3", stays in the second part and fails the digit check.
        if (p.empty() || p.size() > 7 ||
            !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        figures[i] = std::stol(p);
        if (figures[i] > kMaxMB) return false;
    }
    if (figures[0] > figures[1]) return false;
    out = {static_cast<int>(figures[0]), static_cast<int>(figures[1])};
    return true;
}

void Device::SetReachabilityMode(ReachabilityMode mode) {
    g_mode = mode;
}
ReachabilityMode Device::reachabilityMode() {
    return g_mode;
}

Reachability Device::internetReachability() {
    switch (g_mode) {
        case ReachabilityMode::On:
            return Reachability::ReachableViaLocalAreaNetwork;
        case ReachabilityMode::Off:
            return Reachability::NotReachable;
        default:
            return HasDefaultRoute() ? Reachability::ReachableViaLocalAreaNetwork
                                     : Reachability::NotReachable;
    }
}

bool Device::ParseReachabilityMode(const std::string& text, ReachabilityMode& out) {
    if (text == "on")
        out = ReachabilityMode::On;
    else if (text == "off")
        out = ReachabilityMode::Off;
    else if (text == "auto")
        out = ReachabilityMode::Automatic;
    else
        return false;
    return true;
}

}  // namespace engine
