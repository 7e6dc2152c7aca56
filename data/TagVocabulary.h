#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace TagBytes {

// The white space trimmed from the left of a line (LF ends the line instead).
inline constexpr uint8_t kTrimmed = 1;
constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> c{};
    for (unsigned char b : {' ', '\t', '\r', '\v', '\f'})
        c[b] |= kTrimmed;
    return c;
}
inline constexpr std::array<uint8_t, 256> kClass = MakeClasses();

// The first byte from `q` that is `a` or `b`, or `end`; sixteen bytes at a time where the
// processor has SSE2.
inline const char* FindEither(const char* q, const char* end, char a, char b)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - q >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
        if (hits != 0)
            return q + std::countr_zero(static_cast<unsigned>(hits));
        q += 16;
    }
#endif
    while (q < end && *q != a && *q != b)
        ++q;
    return q;
}

} // namespace TagBytes

// The vocabulary of one file kind for ScanTags: its kinds of element, each with the tags of its
// fields (single-line children read by their text), in a tree under the file's top element.
// All tags of one vocabulary are distinct.
class CTagVocabulary
{
public:
    static constexpr int kMaxKinds = 8;
    static constexpr int kMaxFields = 32; // of one kind

    // Adds a kind of element and returns its number (0, 1, ... in the order added). `parent` is
    // the number of the kind it is a child of, or -1 for the file's top element, of which only
    // the first is read. With `once`, only the first element of the kind inside each element of
    // its parent is read. A parent is added before its children.
    int AddElement(std::string_view tag, int parent, bool once = false);
    // Adds a field to a kind and returns its number within the kind (0, 1, ...).
    int AddField(int kind, std::string_view tag);

    int KindCount() const { return static_cast<int>(m_kinds.size()); }
    int Parent(int kind) const { return m_kinds[static_cast<size_t>(kind)].m_parent; }
    bool Once(int kind) const { return m_kinds[static_cast<size_t>(kind)].m_once; }

    // What a line's tag means to the vocabulary.
    enum class Role : uint8_t {
        None,
        Open,      // an element of `kind` opens
        Close,     // "/" + an element's tag
        Field,     // field `field` of `kind`
        CloseRoot, // "/#ROOT#": the end of the search for the top element
    };
    struct CEntry
    {
        Role m_role = Role::None;
        uint8_t m_kind = 0;
        uint8_t m_field = 0;
    };
    CEntry Find(const char* tag, size_t size) const
    {
        if (size == 0 || size > m_maxSize)
            return {};
        size_t slot = Hash(tag, size) & (kSlots - 1);
        while (m_slots[slot].m_size != 0) {
            const CSlot& s = m_slots[slot];
            if (s.m_size == size && SameBytes(s.m_tag, tag, size))
                return s.m_entry;
            slot = (slot + 1) & (kSlots - 1);
        }
        return {};
    }

    static bool IsTrimmed(char c) { return TagBytes::kClass[static_cast<unsigned char>(c)] & TagBytes::kTrimmed; }

private:
    // Room for every tag of the most kinds and fields, at most half full.
    static constexpr size_t kSlots = 1024;
    // The first two bytes, the last two and the size.
    static size_t Hash(const char* tag, size_t size)
    {
        uint16_t first = static_cast<unsigned char>(tag[0]), last = first;
        if (size >= 2) {
            std::memcpy(&first, tag, 2);
            std::memcpy(&last, tag + size - 2, 2);
        }
        return (first * 0x9E37u) ^ (last * 0x45D9u) ^ (size * 0x1B3u) ^ (last >> 3);
    }
    void Insert(std::string tag, CEntry entry);
    // Equal bytes, compared a word at a time; only bytes inside both ranges are read.
    static bool SameBytes(const char* a, const char* b, size_t size)
    {
        if (size >= 8) {
            uint64_t x, y;
            for (size_t i = 0; i + 8 < size; i += 8) {
                std::memcpy(&x, a + i, 8);
                std::memcpy(&y, b + i, 8);
                if (x != y)
                    return false;
            }
            std::memcpy(&x, a + size - 8, 8);
            std::memcpy(&y, b + size - 8, 8);
            return x == y;
        }
        if (size >= 4) {
            uint32_t x1, y1, x2, y2;
            std::memcpy(&x1, a, 4);
            std::memcpy(&y1, b, 4);
            std::memcpy(&x2, a + size - 4, 4);
            std::memcpy(&y2, b + size - 4, 4);
            return x1 == y1 && x2 == y2;
        }
        for (size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    struct CKind
    {
        int m_parent = -1;
        bool m_once = false;
        int m_fields = 0;
    };
    struct CSlot
    {
        const char* m_tag = nullptr;
        size_t m_size = 0;
        CEntry m_entry;
    };
    std::vector<CKind> m_kinds;
    // The tags, each kept at its own address (a vocabulary is built once and never copied).
    std::vector<std::unique_ptr<std::string>> m_tags;
    std::array<CSlot, kSlots> m_slots{};
    size_t m_maxSize = 0;

public:
    CTagVocabulary();
    CTagVocabulary(const CTagVocabulary&) = delete;
    CTagVocabulary& operator=(const CTagVocabulary&) = delete;
};

// Reads `text` in one forward pass and tells `reader` of every element and field of `vocabulary`
// as the line rules and cursor rules of the tagged file format find them:
//   reader.Open(kind)               an element of the kind begins on this line;
//   reader.Field(kind, field, text) the first line of the field inside the kind's current
//                                   element (nested elements are not told apart);
//   reader.Close(kind)              the kind's current element has ended: nothing more comes
//                                   for it (at its closing line, at the next line of its tag,
//                                   or at the end of the text).
// An element ends at the first following line that closes it or opens another element of its
// tag; elements of a kind are read only while an element of their parent is open; an element
// outlives its parent when the parent ends first. Lines are split at LF (a CR before it is not
// part of the line) and trimmed of white space on the left; a line's tag lies between its first
// "<" and the first ">" after it, a field's text between the line's first ">" and the first "</"
// after that.
template <typename Reader> void ScanTags(std::string_view text, const CTagVocabulary& vocabulary, Reader& reader)
{
    using Role = CTagVocabulary::Role;
    constexpr int kKinds = CTagVocabulary::kMaxKinds;
    const int kinds = vocabulary.KindCount();
    bool open[kKinds] = {};
    uint32_t opened[kKinds] = {}; // elements of the kind read inside the parent's current element
    uint32_t seen[kKinds] = {};   // the fields of the current element already read
    bool rootOpen = true;

    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && CTagVocabulary::IsTrimmed(*p))
            ++p;
        const char* tag = nullptr;
        size_t tagSize = 0;
        const char* gt = nullptr;      // the ">" after the tag; the line's first ">" when it starts with "<"
        const char* lineEnd = nullptr; // the line's LF or the end of the text, once known
        const char* resume = nullptr;  // where to look for the line's LF, when not after the ">"
        bool startsWithTag = false;
        if (p < end && *p == '<') {
            const char* q = TagBytes::FindEither(p + 1, end, '>', '\n');
            if (q < end && *q == '>') {
                tag = p + 1;
                tagSize = static_cast<size_t>(q - p - 1);
                gt = q;
                startsWithTag = true;
            } else {
                lineEnd = q; // no ">" on the line: no tag
            }
        } else {
            const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
            lineEnd = nl ? static_cast<const char*>(nl) : end;
            const void* lt = std::memchr(p, '<', static_cast<size_t>(lineEnd - p));
            if (lt) {
                const char* l = static_cast<const char*>(lt);
                const void* g = std::memchr(l + 1, '>', static_cast<size_t>(lineEnd - l - 1));
                if (g) {
                    tag = l + 1;
                    tagSize = static_cast<size_t>(static_cast<const char*>(g) - tag);
                }
            }
        }

        const CTagVocabulary::CEntry entry = tag ? vocabulary.Find(tag, tagSize) : CTagVocabulary::CEntry();
        switch (entry.m_role) {
        case Role::None:
            break;
        case Role::CloseRoot:
            rootOpen = false;
            break;
        case Role::Close:
            if (open[entry.m_kind]) {
                open[entry.m_kind] = false;
                reader.Close(entry.m_kind);
            }
            break;
        case Role::Open: {
            const int kind = entry.m_kind;
            if (open[kind]) {
                open[kind] = false;
                reader.Close(kind);
            }
            const int parent = vocabulary.Parent(kind);
            const bool inside = parent < 0 ? rootOpen : open[parent];
            if (inside && !(vocabulary.Once(kind) && opened[kind] > 0)) {
                ++opened[kind];
                open[kind] = true;
                seen[kind] = 0;
                for (int child = kind + 1; child < kinds; ++child)
                    if (vocabulary.Parent(child) == kind)
                        opened[child] = 0;
                reader.Open(kind);
            }
            break;
        }
        case Role::Field: {
            const int kind = entry.m_kind;
            const uint32_t bit = uint32_t(1) << entry.m_field;
            if (!open[kind] || (seen[kind] & bit))
                break;
            seen[kind] |= bit;
            if (!startsWithTag) {
                // The text starts after the line's first ">", which may come before its "<".
                gt = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(lineEnd - p)));
            }
            // The text ends at the first "</" after the ">", on the same line.
            std::string_view value;
            const char* q = gt + 1;
            const char* const limit = lineEnd ? lineEnd : end;
            for (;;) {
                q = TagBytes::FindEither(q, limit, '<', '\n');
                if (q >= limit || *q == '\n') {
                    lineEnd = q;
                    break;
                }
                if (q + 1 < limit && q[1] == '/') {
                    value = std::string_view(gt + 1, static_cast<size_t>(q - gt - 1));
                    resume = q + 2;
                    break;
                }
                ++q;
            }
            reader.Field(kind, entry.m_field, value);
            break;
        }
        }

        if (!lineEnd) {
            // Usually right after the ">" or the text's closing tag.
            const char* from = resume ? resume : gt + 1;
            if (from < end && *from == '\n') {
                lineEnd = from;
            } else {
                const void* nl = std::memchr(from, '\n', static_cast<size_t>(end - from));
                lineEnd = nl ? static_cast<const char*>(nl) : end;
            }
        }
        p = lineEnd < end ? lineEnd + 1 : end;
    }
    for (int kind = kinds - 1; kind >= 0; --kind)
        if (open[kind])
            reader.Close(kind);
}
