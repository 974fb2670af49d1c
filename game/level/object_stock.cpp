/*
 * Keeps a stack of prebuilt, inactive objects: Fill pushes copies onto ready_, Take pops them off
 * the back, and ready counts those still usable. A stored copy can be destroyed while it waits, so
 * both readers test an entry before counting on it.
 */
#include "game/level/object_stock.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void ObjectStock::Fill(const ObjectTemplate& tmpl, int count, engine::Transform* parent) {
    if (!tmpl || count <= 0) return;
    ready_.reserve(ready_.size() + static_cast<std::size_t>(count));
    if (parent) parent->ReserveChildren(count);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = tmpl();
        // A template that yields null ends the batch early; copies already stored stay, so fewer
        // than count may be added.
        if (!copy) return;
        copy->SetActive(true);  // a copy built inactive still wakes here
        copy->SetActive(false);
        ready_.emplace_back(copy);
    }
}

engine::GameObject* ObjectStock::Take() {
    // Handed out last first: each copy was made the same way.
    while (!ready_.empty()) {
        engine::GameObject* copy = ready_.back().get();
        ready_.pop_back();
        // The entry is already popped, so a dead copy is dropped for good and the loop tries the
        // next one.
        if (copy && !copy->isBeingDestroyed()) return copy;
    }
    return nullptr;
}

int ObjectStock::ready() const {
    return static_cast<int>(std::count_if(ready_.begin(), ready_.end(), [](const auto& r) {
        const engine::GameObject* copy = r.get();
        return copy && !copy->isBeingDestroyed();
    }));
}

}  // namespace game
