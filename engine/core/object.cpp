/*
 * Gives every Object a table slot for its lifetime. Construction reuses the most recently freed
 * slot or appends one, and copies the slot's generation into the id; destruction clears the slot
 * and raises the generation, so old ids stop resolving even after reuse.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

std::vector<detail::ObjectSlot>& Slots() {
    return detail::ObjectSlots();
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t g_live = 0;

}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Room to free every slot there is: destroying an object mid-ride allocates nothing.
        if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
    ++g_live;
}

Object::~Object() {
    auto& slot = Slots()[id_.index];
    slot.object = nullptr;
    // On wrap-around 0 is skipped, since it marks an empty reference.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id_.index);
    --g_live;
}

std::size_t Object::LiveCount() {
    return g_live;
}

}  // namespace engine
