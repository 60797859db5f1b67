#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// Integer sums and differences that stop at the type's limits instead of overflowing.
template <class T>
constexpr T SaturatingAdd(T a, T b) {
    T out{};
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingSub(T a, T b) {
    T out{};
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// A 64-bit value clamped into int.
constexpr int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace engine
