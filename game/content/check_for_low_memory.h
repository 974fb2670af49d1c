#pragma once
// The device's memory, read once shortly after launch from the operating system's memory
// report, in MB rounded down: what downloads, videos and the default graphics quality depend
// on. Both figures stay 0 until the report has been read, and when it cannot be. The object
// stays for the whole run, so later scenes can read the figures.
#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

struct meminfo {
    std::int32_t memtotal = 0;      // kB
    std::int32_t memavailable = 0;  // kB
};

class CheckForLowMemory : public engine::Behaviour {
  public:
    static constexpr float kReadDelay = 0.1f;

    static engine::Ref<CheckForLowMemory> insCheckForLowMemory;
    static meminfo memoryObj;

    std::int32_t currentMemeory = 0;  // available, MB
    std::int32_t totalMemory = 0;     // MB

    void Awake() override;

    // Reads the figures; false when something went wrong on the way (figures unchanged).
    bool isMemoryAvailable();
    // Parses the report (Device::memoryReportPath()) into memoryObj, or takes the figures the
    // run stated (Device::statedMemory()); false, with one log line, when the report does not
    // exist or cannot be read (memoryObj unchanged). It runs shortly after
    // launch, maybe while a level already plays: a read allocates nothing.
    static bool loadMemInfo();
    // The first run of digits of `text` as a number; 0 when there is none or it overflows.
    static std::int32_t mVal(std::string_view text);

  private:
    void ReadFigures();
};

}  // namespace game
