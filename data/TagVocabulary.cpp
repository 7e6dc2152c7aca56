/*
 * Fills the tag table that ScanTags consults: each kind of element registers its tag and its "/"
 * closing tag, and each field registers its own tag, in a linearly probed table; the constructor
 * seeds the "/#ROOT#" entry.
 */
#include "TagVocabulary.h"

#include <algorithm>
#include <cassert>

CTagVocabulary::CTagVocabulary()
{
    Insert("/#ROOT#", {Role::CloseRoot, 0, 0});
}

void CTagVocabulary::Insert(std::string tag, CEntry entry)
{
    // Each tag lives in its own heap string, so a slot's pointer stays valid as m_tags grows.
    m_tags.push_back(std::make_unique<std::string>(std::move(tag)));
    const std::string& t = *m_tags.back();
    size_t slot = Hash(t.data(), t.size()) & (kSlots - 1);
    while (m_slots[slot].m_size != 0)
        slot = (slot + 1) & (kSlots - 1);
    m_slots[slot] = {t.data(), t.size(), entry};
    // Find rejects longer tags before hashing them.
    m_maxSize = std::max(m_maxSize, t.size());
}

int CTagVocabulary::AddElement(std::string_view tag, int parent, bool once)
{
    assert(m_kinds.size() < kMaxKinds && parent < static_cast<int>(m_kinds.size()));
    const auto kind = static_cast<uint8_t>(m_kinds.size());
    // A top element (parent -1) is always read once.
    m_kinds.push_back({parent, once || parent < 0, 0});
    Insert(std::string(tag), {Role::Open, kind, 0});
    Insert("/" + std::string(tag), {Role::Close, kind, 0});
    return kind;
}

int CTagVocabulary::AddField(int kind, std::string_view tag)
{
    CKind& k = m_kinds[static_cast<size_t>(kind)];
    assert(k.m_fields < kMaxFields);
    const auto field = static_cast<uint8_t>(k.m_fields++);
    Insert(std::string(tag), {Role::Field, static_cast<uint8_t>(kind), field});
    return field;
}
