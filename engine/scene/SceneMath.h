#pragma once

#include <climits>
#include <cstdint>

namespace engine {

// The engine's value of pi, a little short of the true one; every angle conversion uses it.
constexpr float kPi = 3.1415925f;

// Float to int cut toward zero, kept inside int so that absurd content cannot overflow; NaN is 0.
inline int TruncToInt(float value) {
    if (!(value > static_cast<float>(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

// Float to unsigned cut toward zero, kept inside 0..UINT32_MAX; NaN is 0.
inline std::uint32_t TruncToUnsigned(float value) {
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967295.0f)
        return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

// Whether (x, y) lies in the half-open rectangle left <= x < right, top <= y < bottom: a rectangle
// holds its left and top edges but not its right and bottom ones, so neighbours never share a point.
template <typename T> constexpr bool HalfOpenRectContains(T left, T top, T right, T bottom, T x, T y) {
    return left <= x && x < right && top <= y && y < bottom;
}

// A sum held at the int limits instead of wrapping: a counter read from a save may stand at one.
inline int SaturatingAdd(int value, int step) {
    const long long sum = static_cast<long long>(value) + step;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace engine
