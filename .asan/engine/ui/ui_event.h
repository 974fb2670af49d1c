#pragma once
// A list of handlers that a widget calls when something happens (a click, a new value).
// Handlers can be added, removed one by one through the id AddListener returns, cleared and
// replaced, and the list can be invoked by code as if the widget had fired. A handler may
// change the list while it runs: removed handlers are skipped, added ones wait for the next
// invocation. What a handler throws reaches the caller of Invoke.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

using ListenerId = std::uint32_t;

template <class... Args>
class UiEvent {
  public:
    using Handler = std::function<void(Args...)>;

    ListenerId AddListener(Handler handler) {
        const ListenerId id = ++lastId_;
        if (handler) entries_.push_back({id, std::move(handler), false});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (Entry& e : entries_)
            if (e.id == id) e.removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& e : entries_)
            e.removed = true;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : entries_)
            if (!e.removed) ++n;
        return n;
    }

    void Invoke(Args... args) {
        const std::size_t n = entries_.size();  // handlers added meanwhile wait
        ++depth_;
        struct Leave {
            UiEvent* self;
            ~Leave() {
                --self->depth_;
                self->Compact();
            }
        } leave{this};
        for (std::size_t i = 0; i < n; ++i)
            if (!entries_[i].removed) entries_[i].handler(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool removed = false;
    };
    // Removal waits until no invocation is walking the list, so a running handler is never
    // destroyed under itself; a deque keeps it in place while handlers are appended.
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::deque<Entry> entries_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
