#pragma once
// Device facts the game asks the operating system for: the memory report file and whether the
// network is reachable. Both are settings so tests and support can pin them.
#include <string>

namespace engine {

enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };
enum class ReachabilityMode { Automatic, On, Off };

class Device {
  public:
    // Default "/proc/meminfo".
    static const std::string& memoryReportPath();
    static void SetMemoryReportPath(std::string path);

    static void SetReachabilityMode(ReachabilityMode mode);
    static ReachabilityMode reachabilityMode();
    // Automatic: reachable when the kernel has a default route.
    static Reachability internetReachability();
    // Parses "on", "off" or "auto"; false for anything else.
    static bool ParseReachabilityMode(const std::string& text, ReachabilityMode& out);
};

}  // namespace engine
