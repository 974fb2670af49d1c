/*
 * Gives each Object an id made of a slot index and a generation, so holders can test whether the
 * object still exists. The constructor takes a freed slot or grows the table, the destructor
 * retires the id, and Resolve compares generations. The shared tables have no locking.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never used so a zeroed id is always empty.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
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
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
    ++g_live;
}

Object::~Object() {
    auto& slot = Slots()[id_.index];
    slot.object = nullptr;
    // After {5, 1} dies, slot 5 moves to generation 2 and the old id resolves to null. Wrapping
    // skips 0.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id_.index);
    --g_live;
}

Object* Object::Resolve(ObjectId id) {
    const auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
    return g_live;
}

}  // namespace engine
