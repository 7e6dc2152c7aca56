/*
 * Replaces the global operator new and delete so that each heap block goes through malloc. The
 * block's usable size is added to or taken from one shared atomic total, and a shared peak is
 * raised to match. CAllocationCounter takes that total when it is built and lowers the peak to it,
 * so PeakBytes and HeldBytes report only growth since then. When address sanitizer is detected,
 * the replacements are not compiled, the totals stay unchanged and Available() is false.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELDRAS_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELDRAS_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VELDRAS_COUNT_ALLOCATIONS
#define VELDRAS_COUNT_ALLOCATIONS 1
#endif

namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

} // namespace

#if VELDRAS_COUNT_ALLOCATIONS

#ifdef _WIN32
#include <malloc.h>
#define VELDRAS_BLOCK_SIZE(p) _msize(p)
#else
#include <malloc.h>
#define VELDRAS_BLOCK_SIZE(p) malloc_usable_size(p)
#endif

namespace {

void* Allocate(size_t size)
{
    // A zero-byte request still gets a real block, so operator new does not read a null result
    // from malloc(0) as running out of memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        return nullptr;
    // The usable block size is counted, not the size asked for, because Release can only measure
    // the block again and must subtract the same amount.
    const size_t held = g_held.fetch_add(VELDRAS_BLOCK_SIZE(p), std::memory_order_relaxed) + VELDRAS_BLOCK_SIZE(p);
    size_t peak = g_peak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads `peak`, so the loop ends once the peak is at least
    // `held`, whichever thread raised it.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
    return p;
}

void Release(void* p)
{
    if (!p)
        return;
    // Blocks from before the measurement began are subtracted too, so the total can fall below the
    // starting value.
    g_held.fetch_sub(VELDRAS_BLOCK_SIZE(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

#endif

bool CAllocationCounter::Available()
{
    return VELDRAS_COUNT_ALLOCATIONS != 0;
}

CAllocationCounter::CAllocationCounter()
    : m_start(g_held.load(std::memory_order_relaxed))
{
    g_peak.store(m_start, std::memory_order_relaxed);
}

size_t CAllocationCounter::PeakBytes() const
{
    const size_t peak = g_peak.load(std::memory_order_relaxed);
    // Floored at zero because frees of older blocks can take the totals under `m_start`.
    return peak > m_start ? peak - m_start : 0;
}

size_t CAllocationCounter::HeldBytes() const
{
    const size_t held = g_held.load(std::memory_order_relaxed);
    return held > m_start ? held - m_start : 0;
}
