#pragma once
// The receivers of clip events, by function name: plain callables or methods of behaviours
// (skipped once their behaviour is destroyed). Both animation components own one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class AnimationEventHandlers {
  public:
    using Handler = std::function<void(const AnimationEvent&)>;

    void Add(std::string functionName, std::function<void()> fn);
    void Add(std::string functionName, Handler fn);
    template <class T>
    void Add(std::string functionName, T* behaviour, void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        AddEntry(std::move(functionName), behaviour,
                 [behaviour, method](const AnimationEvent&) { (behaviour->*method)(); });
    }
    template <class T>
    void Add(std::string functionName, T* behaviour, void (T::*method)(const AnimationEvent&)) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        AddEntry(std::move(functionName), behaviour,
                 [behaviour, method](const AnimationEvent& e) { (behaviour->*method)(e); });
    }
    // Removes every handler of that name.
    void Remove(std::string_view functionName);
    void Clear();
    bool Has(std::string_view functionName) const;

    // Calls every live handler of e.functionName. A handler that throws is logged and the rest
    // still run; an event nobody receives is logged once per name.
    void Dispatch(const AnimationEvent& e, const Object& source);

  private:
    struct Entry {
        std::string name;
        Ref<Behaviour> owner;  // empty for plain callables
        bool hasOwner = false;
        bool removed = false;
        Handler fn;
    };
    void AddEntry(std::string name, Behaviour* owner, Handler fn);
    void Compact();

    // Entries are heap nodes so a handler may add or remove handlers while one is running.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::string> reportedMissing_;
    int dispatching_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
