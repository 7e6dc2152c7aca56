#include "VectorState.h"

#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <immintrin.h>
#include <intrin.h>

namespace {

bool HasAvx()
{
    // AVX, and the system saving the wide registers (OSXSAVE, then XCR0's SSE and AVX bits).
    int info[4] = {};
    __cpuid(info, 1);
    const bool osSaves = (info[2] & (1 << 27)) != 0;
    const bool avx = (info[2] & (1 << 28)) != 0;
    return osSaves && avx && (_xgetbv(0) & 6) == 6;
}

} // namespace

void ClearUpperVectorState()
{
    static const bool hasAvx = HasAvx();
    if (hasAvx)
        _mm256_zeroupper();
}

#elif (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <cpuid.h>

namespace {

bool HasAvx()
{
    // AVX, and the system saving the wide registers (OSXSAVE, then XCR0's SSE and AVX bits).
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
        return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6) == 6;
}

__attribute__((target("avx"))) void ZeroUpper()
{
    __builtin_ia32_vzeroupper();
}

} // namespace

void ClearUpperVectorState()
{
    static const bool hasAvx = HasAvx();
    if (hasAvx)
        ZeroUpper();
}

#else

void ClearUpperVectorState()
{ }

#endif
