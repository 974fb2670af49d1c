#pragma once
// Meshes and textures live on the CPU. A GPU backend keeps its own copy keyed by the resource's
// serial number and uploads again when the version changes. Serials are never reused, so a
// backend cannot mistake a new resource for one that was freed at the same address.
#include <cstdint>
#include <vector>

namespace engine {

class GpuResource {
  public:
    std::uint64_t serial() const { return serial_; }
    // Bumped by every change that needs a new upload.
    std::uint64_t version() const { return version_; }

  protected:
    GpuResource();
    GpuResource(const GpuResource& other);             // a copy is a new resource
    GpuResource& operator=(const GpuResource& other);  // keeps its serial, needs an upload
    ~GpuResource();
    void MarkChanged() { ++version_; }

  private:
    std::uint64_t serial_;
    std::uint64_t version_ = 1;
};

// Serials of resources freed since a backend last asked. Only recorded while at least one
// backend that keeps GPU copies is alive, so headless runs collect nothing.
namespace gpu_release {
void AddWatcher();
void RemoveWatcher();
// Moves the freed serials into `out` (which is cleared first).
void Take(std::vector<std::uint64_t>& out);
}  // namespace gpu_release

}  // namespace engine
