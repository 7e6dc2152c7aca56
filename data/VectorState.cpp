#include "VectorState.h"

// HasAvx: whether the processor has AVX and the system saves the wide registers (OSXSAVE, then
// XCR0's SSE and AVX bits). ZeroUpper: the instruction that marks their upper halves clean.
#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <immintrin.h>
#include <intrin.h>
#define VELDRAS_CLEARS_VECTOR_STATE 1

namespace {

bool HasAvx()
{
    int info[4] = {};
    __cpuid(info, 1);
    const bool osSaves = (info[2] & (1 << 27)) != 0;
    const bool avx = (info[2] & (1 << 28)) != 0;
    return osSaves && avx && (_xgetbv(0) & 6) == 6;
}

void ZeroUpper()
{
    _mm256_zeroupper();
}

} // namespace

#elif (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <cpuid.h>
#define VELDRAS_CLEARS_VECTOR_STATE 1

namespace {

bool HasAvx()
{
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

#endif

void ClearUpperVectorState()
{
#ifdef VELDRAS_CLEARS_VECTOR_STATE
    static const bool hasAvx = HasAvx();
    if (hasAvx)
        ZeroUpper();
#endif
}
