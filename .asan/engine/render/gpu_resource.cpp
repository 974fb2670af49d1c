/*
 * Numbers each resource from one running counter and queues the numbers of destroyed ones for
 * backends to collect.
 */
#include "engine/render/gpu_resource.h"

namespace engine {
namespace {
std::uint64_t g_nextSerial = 1;
int g_watchers = 0;
std::vector<std::uint64_t>& Freed() {
    static std::vector<std::uint64_t> freed;
    return freed;
}
}  // namespace

GpuResource::GpuResource() : serial_(g_nextSerial++) {}

GpuResource::GpuResource(const GpuResource&) : serial_(g_nextSerial++) {}

GpuResource& GpuResource::operator=(const GpuResource&) {
    // The version rises because the derived class's contents are being replaced under the same
    // serial.
    MarkChanged();
    return *this;
}

GpuResource::~GpuResource() {
    if (g_watchers > 0) Freed().push_back(serial_);
}

namespace gpu_release {
void AddWatcher() {
    ++g_watchers;
}
void RemoveWatcher() {
    // With no watcher left, nobody needs the pending serials.
    if (--g_watchers <= 0) {
        g_watchers = 0;
        Freed().clear();
    }
}
void Take(std::vector<std::uint64_t>& out) {
    out.clear();
    out.swap(Freed());
}
}  // namespace gpu_release

}  // namespace engine
