#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

// Asks the processor to start reading the memory at `p`; a hint only, which never faults.
inline void PrefetchMemory(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// A hash of a text, eight bytes at a time, inlined where it is used. Names of the data are
// short, so a call into a general byte hash would cost more than the hashing itself.
inline uint64_t HashText(std::string_view text)
{
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const char* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x243F6A8885A308D3ull ^ (n * kMul);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * kMul;
        h ^= h >> 29;
    }
    if (n > 0) {
        // The last bytes in one word without a byte-by-byte copy: read with the bytes before
        // them when the text has that many, else from two overlapping halves.
        uint64_t word = 0;
        if (text.size() >= 8) {
            std::memcpy(&word, p + n - 8, 8);
            word >>= (8 - n) * 8; // little-endian: the bytes before the tail are the low ones
        } else if (n >= 4) {
            uint32_t low = 0, high = 0;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            word = low | (uint64_t{high} << ((n - 4) * 8));
        } else {
            // One to three bytes; the length is already in the hash.
            word = uint64_t{static_cast<unsigned char>(p[0])} | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
        }
        h = (h ^ word) * kMul;
    }
    h ^= h >> 32;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}

// Whether two texts are equal, compared in words where they are short: the keys of the name
// indexes are names of a few dozen bytes, compared once per lookup, where a call into memcmp
// would cost more than the comparison.
inline bool SameText(std::string_view a, std::string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto word = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    const auto half = [](const char* at) {
        uint32_t w;
        std::memcpy(&w, at, 4);
        return w;
    };
    if (n >= 8) {
        if (n > 16)
            return word(p) == word(q) && std::memcmp(p + 8, q + 8, n - 8) == 0;
        // Two words that meet or overlap cover the text.
        return word(p) == word(q) && word(p + n - 8) == word(q + n - 8);
    }
    if (n >= 4)
        return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// An open-addressed index of small numbers by hash: each slot holds a key's hash beside its
// number, so that a probe looks at a key only when the whole hash matches, and a lookup reads
// one slot array instead of following nodes. The keys stay with the caller, which says through
// `equal(number)` whether the key of a number is the one looked for.
class CNameIndex
{
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    void Clear()
    {
        m_slots.clear();
        m_used = 0;
    }

    // Room for `count` keys without growing.
    void Reserve(size_t count)
    {
        size_t slotCount = 16;
        while (slotCount < count * 2)
            slotCount *= 2;
        if (slotCount > m_slots.size())
            Rehash(slotCount);
    }

    // The number whose key is equal, or kNone.
    template <class Equal> uint32_t Find(uint64_t hash, Equal equal) const
    {
        if (m_slots.empty())
            return kNone;
        const size_t mask = m_slots.size() - 1;
        const auto h = static_cast<uint32_t>(hash);
        for (size_t i = h & mask; m_slots[i].m_value != kNone; i = (i + 1) & mask)
            if (m_slots[i].m_hash == h && equal(m_slots[i].m_value))
                return m_slots[i].m_value;
        return kNone;
    }

    // The number of an equal key already present; otherwise adds `value` and returns kNone.
    template <class Equal> uint32_t FindOrAdd(uint64_t hash, uint32_t value, Equal equal)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        const size_t mask = m_slots.size() - 1;
        const auto h = static_cast<uint32_t>(hash);
        size_t i = h & mask;
        for (; m_slots[i].m_value != kNone; i = (i + 1) & mask)
            if (m_slots[i].m_hash == h && equal(m_slots[i].m_value))
                return m_slots[i].m_value;
        m_slots[i] = {h, value};
        ++m_used;
        return kNone;
    }

    // The number in the slot a lookup of `hash` begins at, when that slot holds the hash, else
    // kNone: a guess at the answer, for asking ahead for what the answer leads to.
    uint32_t Peek(uint64_t hash) const
    {
        if (m_slots.empty())
            return kNone;
        const Slot& slot = m_slots[static_cast<uint32_t>(hash) & (m_slots.size() - 1)];
        return slot.m_hash == static_cast<uint32_t>(hash) ? slot.m_value : kNone;
    }

    // Asks the processor to start reading the slot a lookup of `hash` begins at.
    void Prefetch(uint64_t hash) const
    {
        if (!m_slots.empty())
            PrefetchMemory(&m_slots[static_cast<uint32_t>(hash) & (m_slots.size() - 1)]);
    }

private:
    struct Slot
    {
        uint32_t m_hash = 0; // the low half of the key's hash
        uint32_t m_value = kNone;
    };

    void Rehash(size_t slotCount)
    {
        std::vector<Slot> table(slotCount);
        const size_t mask = slotCount - 1;
        for (const Slot& slot : m_slots) {
            if (slot.m_value == kNone)
                continue;
            size_t i = slot.m_hash & mask;
            while (table[i].m_value != kNone)
                i = (i + 1) & mask;
            table[i] = slot;
        }
        m_slots = std::move(table);
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
