#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The read-only records of a file, in file order, where a record equal to the one before it
// shares that record's storage: a file that repeats one record a million times costs a million
// pointers and one record, not a million records. The records are reached by const reference
// and keep their addresses while the list grows and when it is moved; Mutable gives a record
// storage of its own before it is changed.
template <typename T> class CRecordList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(const T* const* at)
            : m_at(at)
        { }
        reference operator*() const { return **m_at; }
        pointer operator->() const { return *m_at; }
        reference operator[](difference_type n) const { return *m_at[n]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_at;
            return was;
        }
        const_iterator& operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --m_at;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_at += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.m_at - b.m_at; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.m_at <=> b.m_at; }

    private:
        const T* const* m_at = nullptr;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = size_t;

    CRecordList() = default;
    CRecordList(std::initializer_list<T> records)
    {
        for (const T& r : records)
            push_back(r);
    }
    explicit CRecordList(std::vector<T> records)
    {
        m_records.reserve(records.size());
        for (T& r : records)
            push_back(std::move(r));
    }
    CRecordList(const CRecordList& other)
    {
        m_records.reserve(other.size());
        for (size_t i = 0; i < other.size(); ++i) {
            if (i > 0 && other.m_records[i] == other.m_records[i - 1])
                m_records.push_back(m_records.back());
            else
                push_back(other[i]);
        }
    }
    CRecordList& operator=(const CRecordList& other)
    {
        if (this != &other)
            *this = CRecordList(other);
        return *this;
    }
    // Moving hands over the blocks of storage themselves, so the records stay where they are.
    CRecordList(CRecordList&&) noexcept = default;
    CRecordList& operator=(CRecordList&&) noexcept = default;
    ~CRecordList() = default;

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const T& operator[](size_t i) const { return *m_records[i]; }
    const T& front() const { return *m_records.front(); }
    const T& back() const { return *m_records.back(); }
    const_iterator begin() const { return const_iterator(m_records.data()); }
    const_iterator end() const { return const_iterator(m_records.data() + m_records.size()); }

    // Appends a record with storage of its own.
    void push_back(T record) { m_records.push_back(&Store(std::move(record))); }
    // Begins a record to be built in place, not yet in the list: AddOpened adds it. Nothing
    // else may be appended meanwhile.
    T& Open() { return Store(T()); }
    // Adds the record begun by Open, sharing the last record's storage instead where the two
    // are equal.
    void AddOpened()
    {
        std::vector<T>& block = m_blocks.back();
        if (!m_records.empty() && *m_records.back() == block.back()) {
            m_records.push_back(m_records.back());
            block.pop_back();
        } else {
            m_records.push_back(&block.back());
        }
    }
    // Record `i`, to change: a record that shares its storage with a neighbour gets its own first.
    // Records that share storage always stand next to each other: where `i` is inside a run of
    // them, the records after it move to a copy of their own.
    T& Mutable(size_t i)
    {
        const T* at = m_records[i];
        const bool left = i > 0 && m_records[i - 1] == at;
        const bool right = i + 1 < m_records.size() && m_records[i + 1] == at;
        if (left && right) {
            const T* rest = &Copy(*at);
            for (size_t j = i + 1; j < m_records.size() && m_records[j] == at; ++j)
                m_records[j] = rest;
        }
        if (left || right)
            m_records[i] = &Copy(*at);
        // Every record lives in this list's storage, which it owns and may change.
        return const_cast<T&>(*m_records[i]);
    }
    void clear()
    {
        m_records.clear();
        m_blocks.clear();
        m_copies.clear();
    }

    friend bool operator==(const CRecordList& a, const CRecordList& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

private:
    // Records are stored in blocks that never grow past the room they were given, so a record
    // never moves. Blocks double in size, from a few records to a bounded number.
    T& Store(T record)
    {
        if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
            constexpr size_t kFirst = 4, kMost = 1024;
            const size_t room = m_blocks.empty() ? kFirst : std::min(m_blocks.back().capacity() * 2, kMost);
            m_blocks.emplace_back();
            m_blocks.back().reserve(room);
        }
        return m_blocks.back().emplace_back(std::move(record));
    }

    // The copies Mutable makes, apart from the blocks: one may be made while a record is open
    // at the end of the last block.
    T& Copy(const T& record) { return *m_copies.emplace_back(std::make_unique<T>(record)); }

    std::vector<const T*> m_records;
    std::vector<std::vector<T>> m_blocks;
    std::vector<std::unique_ptr<T>> m_copies;
};
