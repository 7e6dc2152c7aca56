/*
 * Adds or multiplies two 64-bit integers with an overflow check, using the compiler's overflow
 * builtins where they exist and explicit bound tests elsewhere. On overflow each returns the limit
 * whose sign the true result would have. ClampToInt32 narrows such a total to 32 bits in the same
 * way.
 */
#pragma once

#include <cstdint>
#include <limits>

// 64-bit sums and products that stop at the largest or smallest value instead of wrapping, so
// an absurd quantity or price never turns a total negative.
inline int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t r;
#if defined(__GNUC__) || defined(__clang__)
    if (!__builtin_add_overflow(a, b, &r))
        return r;
#else
    if ((b <= 0 || a <= std::numeric_limits<int64_t>::max() - b) &&
        (b >= 0 || a >= std::numeric_limits<int64_t>::min() - b))
        return r = a + b;
#endif
    // A sum can overflow only when a and b share a sign, so b's sign is the result's sign: max + 1
    // gives max.
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

inline int64_t SaturatingMul(int64_t a, int64_t b)
{
    int64_t r;
#if defined(__GNUC__) || defined(__clang__)
    if (!__builtin_mul_overflow(a, b, &r))
        return r;
#else
    if (a == 0 || b == 0)
        return 0;
    // The bounds are tested by dividing a limit, so the test itself cannot overflow.
    const bool fits = (a > 0) == (b > 0)
        ? (a > 0 ? a <= std::numeric_limits<int64_t>::max() / b : a >= std::numeric_limits<int64_t>::max() / b)
        : (a > 0 ? b >= std::numeric_limits<int64_t>::min() / a : a >= std::numeric_limits<int64_t>::min() / b);
    if (fits)
        return r = a * b;
#endif
    // When the signs differ the true product is negative: 2^62 times -4 gives min.
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

inline int32_t ClampToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
