#pragma once
// Counters that stop at the ends of their type instead of wrapping (a signed overflow is
// undefined behaviour, and a stored count that wraps to a negative number reads as nonsense).
#include <limits>
#include <type_traits>

namespace engine {

template <class T>
constexpr T SaturatingAdd(T value, T by) {
    static_assert(std::is_integral_v<T>, "counters are integers");
    T sum{};
    if (__builtin_add_overflow(value, by, &sum))
        return by > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

// counter += by, held at the type's limits.
template <class T>
constexpr void CountUp(T& counter, T by = 1) {
    counter = SaturatingAdd(counter, by);
}

}  // namespace engine
