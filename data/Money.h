#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An amount in the game's four coin units: 1,000 copper a silver, 1,000 silver a gold and
// 100 gold an "m". Held as four fields; arithmetic works on the value in copper (64 bits)
// and normalises the fields. Parsed or field-by-field amounts keep their fields as given.
class CMoney
{
public:
    int32_t m_copper = 0;
    int32_t m_silver = 0;
    int32_t m_gold = 0;
    int32_t m_m = 0;

    // The largest and smallest amounts the four fields hold: arithmetic saturates at them, so
    // that a sum is never smaller than its parts.
    static constexpr int64_t kMaxCopper = int64_t(INT32_MAX) * 100000000 + 99999999;
    static constexpr int64_t kMinCopper = int64_t(INT32_MIN) * 100000000 - 99999999;

    CMoney() = default;
    static CMoney FromCopperValue(int64_t copper);
    static CMoney FromText(std::string_view text);

    int64_t ToCopper() const;
    void FromCopper(int64_t value);
    void Add(const CMoney& other);
    void Multiply(int32_t n);
    // Scales by p percent (110 adds 10 %), truncating toward zero in copper.
    void ApplyPercent(int32_t p);

    // "1g 234s 123c ": each positive field with its letter and a space, m first; empty for zero.
    std::string Format() const;
    // The longest text Format gives: four fields of ten digits, a letter and a space.
    static constexpr size_t kMaxFormatSize = 48;
    // Writes Format's text at `out`, which has room for kMaxFormatSize bytes; returns its end.
    char* FormatTo(char* out) const;
    // Digits accumulate; "c", "s", "g" and "m" assign them to a field; other bytes are skipped.
    void Parse(std::string_view text);

    // The price editors show an amount as three numbers, gold counting each "m" as 100 gold, so
    // that no part of it is hidden however unnormalised its fields are.
    static constexpr int64_t kMaxEditorGold = int64_t(INT32_MAX) * 100 + 99;
    int64_t EditorGold() const { return int64_t(m_m) * 100 + m_gold; }
    // The amount of editors showing `gold`, `silver` and `copper`, the fields kept as typed
    // (1500 copper stays 1500c): gold splits into m and gold (250 gold is 2m 50g), except that
    // gold still equal to what `shown` shows keeps the m and gold fields of `shown`, so that
    // applying the editors untouched leaves an amount exactly as it was.
    static CMoney FromEditors(int64_t gold, int32_t silver, int32_t copper, const CMoney& shown);

    bool IsZero() const { return ToCopper() == 0; }
    bool operator==(const CMoney&) const = default;
};
