#pragma once
// Named layers (0..31) and masks of them. The table starts with the engine's built-in layers
// and the game's own; more can be added by name.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr std::uint32_t kEverything = 0xffffffffu;
    // Layer index for a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Adds a named layer in the first free user slot (8..31) and returns its index, or returns
    // the existing index; -1 when the table is full.
    static int AddLayer(std::string_view name);
    // Mask with the bits of the named layers; unknown names add nothing.
    template <class... Names>
    static LayerMask GetMask(Names... names) {
        LayerMask m;
        for (std::string_view n : {std::string_view(names)...})
            if (int l = NameToLayer(n); l >= 0) m.value |= 1u << l;
        return m;
    }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

}  // namespace engine
