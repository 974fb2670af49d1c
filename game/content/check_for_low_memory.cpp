/*
 * Fetches the device's memory figures a short delay after the object wakes. Awake keeps the first
 * instance and schedules the read; isMemoryAvailable lets the static loader fill the shared
 * kilobyte record, then derives this object's megabyte fields from it. The loader prefers figures
 * stated for the run, and otherwise scans the report through fixed stack buffers.
 */
#include "game/content/check_for_low_memory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"

namespace game {

engine::Ref<CheckForLowMemory> CheckForLowMemory::insCheckForLowMemory;
meminfo CheckForLowMemory::memoryObj;

void CheckForLowMemory::Awake() {
    if (insCheckForLowMemory && insCheckForLowMemory.get() != this) {
        engine::Destroy(gameObject());  // the splash opened again: the first one stays
        return;
    }
    insCheckForLowMemory = this;
    engine::DontDestroyOnLoad(gameObject());
    Invoke(&CheckForLowMemory::ReadFigures, kReadDelay);
}

void CheckForLowMemory::ReadFigures() {
    isMemoryAvailable();
}

bool CheckForLowMemory::isMemoryAvailable() {
    try {
        loadMemInfo();
        // Integer division drops the remainder: 3999999 kB gives 3906 MB.
        currentMemeory = memoryObj.memavailable / 1024;
        totalMemory = memoryObj.memtotal / 1024;
        return true;
    } catch (const std::exception& e) {
        engine::Log(std::string("Memory check failed: ") + e.what());
        return false;
    }
}

namespace {
// One line of the report: lower case, spaces dropped, in the caller's buffer (a longer line is
// cut; the figures sit at the start of theirs).
void TakeLine(meminfo& read, std::string_view line) {
    // The names match only because loadMemInfo has already lowered the case of the line.
    if (line.find("memtotal") != std::string_view::npos)
        read.memtotal = CheckForLowMemory::mVal(line);
    if (line.find("memavailable") != std::string_view::npos)
        read.memavailable = CheckForLowMemory::mVal(line);
}
}  // namespace

bool CheckForLowMemory::loadMemInfo() {
    if (const auto& stated = engine::Device::statedMemory()) {
        // Stated figures come in MB; they are stored in kB so that isMemoryAvailable's division
        // gives them back.
        memoryObj = {stated->totalMB * 1024, stated->availableMB * 1024};
        return true;
    }
    const std::string& path = engine::Device::memoryReportPath();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        engine::Log("No memory report at " + path + "; memory figures stay 0");
        return false;
    }
    // Works on a copy, so a read that fails halfway leaves memoryObj as it was.
    meminfo read = memoryObj;
    char chunk[1024];
    char line[256];
    std::size_t length = 0;
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal cut the call short before any data arrived; this is no failure, so it reads
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n') {
                TakeLine(read, {line, length});
                length = 0;
            } else if (c != ' ' && length < sizeof line) {
                // The line buffer outlives the chunk, so a line split between two reads is joined.
                // The cast matters because tolower is undefined for negative char values.
                line[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
    }
    ::close(fd);
    if (failed) {
        engine::Log("The memory report at " + path + " could not be read; memory figures stay 0");
        return false;
    }
    TakeLine(read, {line, length});  // a last line without its newline
    memoryObj = read;
    return true;
}

// For "memtotal:4096kb" the digit run is 4096. A run above 2147483647 makes from_chars report an
// error, which gives 0.
std::int32_t CheckForLowMemory::mVal(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto first = std::find_if(text.begin(), text.end(), isDigit);
    if (first == text.end()) return 0;
    const auto last = std::find_if_not(first, text.end(), isDigit);
    std::int32_t value = 0;
    const char* begin = text.data() + (first - text.begin());
    const auto [end, ec] = std::from_chars(begin, begin + (last - first), value);
    return ec == std::errc{} ? value : 0;
}

}  // namespace game
