#include "game/content/check_for_low_memory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"

namespace game {

engine::Ref<CheckForLowMemory> CheckForLowMemory::insCheckForLowMemory;
meminfo CheckForLowMemory::memoryObj;
const std::regex CheckForLowMemory::re("\\d+");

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
        currentMemeory = memoryObj.memavailable / 1024;
        totalMemory = memoryObj.memtotal / 1024;
        return true;
    } catch (const std::exception& e) {
        engine::Log(std::string("Memory check failed: ") + e.what());
        return false;
    }
}

bool CheckForLowMemory::loadMemInfo() {
    const std::string& path = engine::Device::memoryReportPath();
    std::ifstream in(path);
    if (!in) {
        engine::Log("No memory report at " + path + "; memory figures stay 0");
        return false;
    }
    meminfo read = memoryObj;
    std::string line;
    while (std::getline(in, line)) {
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::erase(line, ' ');
        if (line.find("memtotal") != std::string::npos) read.memtotal = mVal(line);
        if (line.find("memavailable") != std::string::npos) read.memavailable = mVal(line);
    }
    if (in.bad()) {
        engine::Log("The memory report at " + path + " could not be read; memory figures stay 0");
        return false;
    }
    memoryObj = read;
    return true;
}

std::int32_t CheckForLowMemory::mVal(std::string_view text) {
    std::cmatch m;
    if (!std::regex_search(text.data(), text.data() + text.size(), m, re)) return 0;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(m[0].first, m[0].second, value);
    return ec == std::errc{} ? value : 0;
}

}  // namespace game
