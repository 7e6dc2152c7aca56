#include "Money.h"

#include "data/Saturating.h"

#include <algorithm>
#include <limits>

namespace {

// Writes "<value><unit> " at `p` for a value above zero and returns the end; nothing otherwise.
char* PutField(char* p, int32_t value, char unit)
{
    if (value <= 0)
        return p;
    char digits[10];
    int n = 0;
    for (auto v = static_cast<uint32_t>(value); v != 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0)
        *p++ = digits[--n];
    *p++ = unit;
    *p++ = ' ';
    return p;
}

} // namespace

CMoney CMoney::FromCopperValue(int64_t copper)
{
    CMoney m;
    m.FromCopper(copper);
    return m;
}

CMoney CMoney::FromText(std::string_view text)
{
    CMoney m;
    m.Parse(text);
    return m;
}

int64_t CMoney::ToCopper() const
{
    // Each field is at most 2^31 in size, so the sum stays well inside 64 bits. Fields kept as
    // given can add up to more than the largest amount (a full "m" and 999 gold); such an amount
    // counts as the largest, so that arithmetic, which saturates there, never gives less.
    const int64_t v =
        int64_t(m_copper) + int64_t(m_silver) * 1000 + int64_t(m_gold) * 1000000 + int64_t(m_m) * 100000000;
    return std::clamp(v, kMinCopper, kMaxCopper);
}

void CMoney::FromCopper(int64_t v)
{
    // Beyond what the "m" field holds the whole amount stops at the limit: capping only the
    // "m" field would leave the smaller units of the true value, an amount that is no bound.
    v = std::clamp(v, kMinCopper, kMaxCopper);
    m_m = static_cast<int32_t>(v / 100000000);
    m_gold = static_cast<int32_t>((v / 1000000) % 100);
    m_silver = static_cast<int32_t>((v / 1000) % 1000);
    m_copper = static_cast<int32_t>(v % 1000);
}

void CMoney::Add(const CMoney& other)
{
    FromCopper(SaturatingAdd(ToCopper(), other.ToCopper()));
}

void CMoney::Multiply(int32_t n)
{
    FromCopper(SaturatingMul(ToCopper(), n));
}

void CMoney::ApplyPercent(int32_t p)
{
    // v * p / 100 taken as (v / 100) * p + (v % 100) * p / 100, which is the same value but
    // saturates only when the result itself is out of range: a markup on a huge amount never
    // shrinks it.
    const int64_t v = ToCopper();
    FromCopper(SaturatingAdd(SaturatingMul(v / 100, p), (v % 100) * p / 100));
}

CMoney CMoney::FromEditors(int64_t gold, int32_t silver, int32_t copper, const CMoney& shown)
{
    CMoney money;
    if (gold == shown.EditorGold()) {
        money.m_m = shown.m_m;
        money.m_gold = shown.m_gold;
    } else {
        constexpr int64_t kMinEditorGold = int64_t(INT32_MIN) * 100 - 99;
        gold = std::clamp(gold, kMinEditorGold, kMaxEditorGold);
        money.m_m = static_cast<int32_t>(gold / 100);
        money.m_gold = static_cast<int32_t>(gold % 100);
    }
    money.m_silver = silver;
    money.m_copper = copper;
    return money;
}

std::string CMoney::Format() const
{
    char text[kMaxFormatSize];
    return std::string(text, FormatTo(text));
}

char* CMoney::FormatTo(char* out) const
{
    // Reports format tens of thousands of amounts, so the text is put together in place.
    char* end = PutField(out, m_m, 'm');
    end = PutField(end, m_gold, 'g');
    end = PutField(end, m_silver, 's');
    return PutField(end, m_copper, 'c');
}

void CMoney::Parse(std::string_view text)
{
    m_copper = m_silver = m_gold = m_m = 0;
    int64_t digits = 0;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            if (digits > kMax)
                digits = kMax; // a digit run too long for a field saturates
            continue;
        }
        int32_t* field = nullptr;
        switch (c) {
        case 'c':
            field = &m_copper;
            break;
        case 's':
            field = &m_silver;
            break;
        case 'g':
            field = &m_gold;
            break;
        case 'm':
            field = &m_m;
            break;
        default:
            break;
        }
        if (field) {
            *field = static_cast<int32_t>(digits);
            digits = 0;
        }
    }
}
