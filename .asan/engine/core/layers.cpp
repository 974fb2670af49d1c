/*
 * Keeps one process-wide table of 32 layer names, built on first use, and converts between names
 * and indices. An empty string marks a free slot, which is how AddLayer finds room.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Table() {
    static std::array<std::string, 32> t = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "ground";
        a[9] = "Motorcycle";
        a[10] = "Ragdoll";
        return a;
    }();
    return t;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this check an empty name would match slot 3.
    if (name.empty()) return -1;
    const auto& t = Table();
    for (int i = 0; i < 32; ++i)
        if (t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return Table()[static_cast<std::size_t>(layer)];
}

// With the initial table, the first new name lands in slot 11, since 8 to 10 are taken.
int LayerMask::AddLayer(std::string_view name) {
    if (int l = NameToLayer(name); l >= 0) return l;
    auto& t = Table();
    for (int i = 8; i < 32; ++i)
        if (t[static_cast<std::size_t>(i)].empty()) {
            t[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    return -1;
}

}  // namespace engine
