/*
 * Holds two process-wide settings, the memory report path and the reachability mode, and answers
 * whether a network is reachable. A forced mode answers at once; otherwise each query reads the
 * kernel's routing table afresh. That shows a configured route, not that any remote host responds.
 */
#include "engine/platform/device.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string g_memoryPath = "/proc/meminfo";
ReachabilityMode g_mode = ReachabilityMode::Automatic;

bool HasDefaultRoute() {
    // If the table cannot be opened, the reads below fail and the answer is no route.
    std::ifstream f("/proc/net/route");
    std::string line;
    std::getline(f, line);  // header
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string iface, dest;
        in >> iface >> dest;
        if (dest == "00000000" && iface != "lo") return true;
    }
    return false;
}
}  // namespace

const std::string& Device::memoryReportPath() {
    return g_memoryPath;
}
void Device::SetMemoryReportPath(std::string path) {
    g_memoryPath = std::move(path);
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

// An unknown word leaves `out` as it was. Matching is case-sensitive, so "On" is refused.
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
