#pragma once
// Device facts the game asks the operating system for: the memory report file and whether the
// network is reachable. Both are settings so tests and support can pin them.
#include <optional>
#include <string>

namespace engine {

enum class Reachability { NotReachable, ReachableViaLocalAreaNetwork };
enum class ReachabilityMode { Automatic, On, Off };

// Memory figures in MB, as a run states them instead of the machine's.
struct MemoryFigures {
    int availableMB = 0;
    int totalMB = 0;
};

class Device {
  public:
    // Default "/proc/meminfo".
    static const std::string& memoryReportPath();
    static void SetMemoryReportPath(std::string path);
    // Figures stated for the run, read in place of the report so a scripted run behaves the
    // same on every machine; nullopt (the default) reads the report.
    static void SetStatedMemory(std::optional<MemoryFigures> figures);
    static const std::optional<MemoryFigures>& statedMemory();
    // Parses "AVAILABLE:TOTAL" in whole MB (available at most the total); false otherwise.
    static bool ParseMemoryFigures(const std::string& text, MemoryFigures& out);

    static void SetReachabilityMode(ReachabilityMode mode);
    static ReachabilityMode reachabilityMode();
    // Automatic: reachable when the kernel has a default route.
    static Reachability internetReachability();
    // Parses "on", "off" or "auto"; false for anything else.
    static bool ParseReachabilityMode(const std::string& text, ReachabilityMode& out);
};

}  // namespace engine
