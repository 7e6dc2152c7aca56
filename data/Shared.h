#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A value that copies share until one of them is changed (copy on write). It reads like the
// container it holds: size, empty, begin/end, operator[], comparison, and conversion to
// const T&, so `for (const CResource& r : formula.m_resources)` works as on the container.
// Whole values are assigned with "="; changes in place go through Mutable(), which first gives
// this copy a value of its own when others share it. The record types use it for the parts of
// a formula that order lines never change (description, details, bonuses, resources), so that
// a line copied from a formula costs a few pointers instead of the formula's texts.
template <typename T> class CShared
{
public:
    CShared() : m_ptr(Empty()) {}

    CShared& operator=(T value)
    {
        m_ptr = std::make_shared<T>(std::move(value));
        return *this;
    }
    // Anything the value can be made from: a string literal or view for a string ...
    template <typename U>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, CShared> &&
                 !std::is_same_v<std::remove_cvref_t<U>, T>)
    CShared& operator=(U&& value)
    {
        m_ptr = std::make_shared<T>(std::forward<U>(value));
        return *this;
    }

    const T& Get() const { return *m_ptr; }
    operator const T&() const { return *m_ptr; }
    const T* operator->() const { return m_ptr.get(); }
    // The value to change in place; a value shared with other copies is copied first.
    T& Mutable()
    {
        if (m_ptr.use_count() != 1)
            m_ptr = std::make_shared<T>(*m_ptr);
        return *m_ptr;
    }

    // Strings are handed to string_view parameters as they are.
    operator std::string_view() const
        requires std::is_same_v<T, std::string>
    {
        return *m_ptr;
    }
    const char* c_str() const
        requires std::is_same_v<T, std::string>
    {
        return m_ptr->c_str();
    }

    auto size() const { return m_ptr->size(); }
    auto length() const
        requires std::is_same_v<T, std::string>
    {
        return m_ptr->length();
    }
    bool empty() const { return m_ptr->empty(); }
    auto begin() const { return m_ptr->cbegin(); }
    auto end() const { return m_ptr->cend(); }
    auto cbegin() const { return m_ptr->cbegin(); }
    auto cend() const { return m_ptr->cend(); }
    auto rbegin() const { return m_ptr->crbegin(); }
    auto rend() const { return m_ptr->crend(); }
    auto data() const { return std::as_const(*m_ptr).data(); }
    decltype(auto) front() const { return std::as_const(*m_ptr).front(); }
    decltype(auto) back() const { return std::as_const(*m_ptr).back(); }
    decltype(auto) operator[](size_t i) const { return std::as_const(*m_ptr)[i]; }
    decltype(auto) at(size_t i) const { return std::as_const(*m_ptr).at(i); }
    template <typename... A>
        requires std::is_same_v<T, std::string>
    auto find(A&&... a) const
    {
        return m_ptr->find(std::forward<A>(a)...);
    }
    template <typename... A>
        requires std::is_same_v<T, std::string>
    auto substr(A&&... a) const
    {
        return m_ptr->substr(std::forward<A>(a)...);
    }

    bool operator==(const CShared& other) const { return m_ptr == other.m_ptr || *m_ptr == *other.m_ptr; }
    bool operator==(const T& other) const { return *m_ptr == other; }
    // A string compares with a literal as the string does.
    bool operator==(const char* other) const
        requires std::is_same_v<T, std::string>
    {
        return *m_ptr == other;
    }

    friend std::ostream& operator<<(std::ostream& os, const CShared& value)
        requires requires(std::ostream& o, const T& v) { o << v; }
    {
        return os << *value.m_ptr;
    }

private:
    // Default values share one empty value instead of allocating one each.
    static const std::shared_ptr<T>& Empty()
    {
        static const std::shared_ptr<T> empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<T> m_ptr;
};
