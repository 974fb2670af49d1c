#pragma once
// A delayed call of a named method on a behaviour. The method pointer is kept as raw bytes so a
// call can be queued, compared and cancelled without allocating.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class Behaviour;

struct MethodKey {
    alignas(8) unsigned char bytes[16] = {};
    bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, 16) == 0; }

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes));
        MethodKey k;
        std::memcpy(k.bytes, &method, sizeof(method));
        return k;
    }
};

struct DelayedCall {
    ObjectId owner;
    MethodKey method;
    void (*thunk)(Behaviour*, const MethodKey&) = nullptr;
    double due = 0;              // scaled time
    float repeat = -1;           // seconds between repeats; negative for a single call
    std::uint64_t sequence = 0;  // keeps calls due at the same time in the order they were made
};

}  // namespace engine
