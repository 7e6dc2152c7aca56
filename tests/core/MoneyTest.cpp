#include "data/Money.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Money, FormatsPositiveFieldsFromTheLargestUnit)
{
    struct Case
    {
        int64_t copper;
        const char* text;
    };
    const Case cases[] = {
        {1234123, "1g 234s 123c "}, {5000, "5s "}, {0, ""}, {2255, "2s 255c "}, {150000000, "1m 50g "}, {-5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMoney::FromCopperValue(c.copper).Format(), c.text) << c.copper;
}

TEST(Money, ParsesDigitsIntoTheUnitThatFollows)
{
    struct Case
    {
        const char* text;
        int32_t copper, silver, gold, m;
    };
    const Case cases[] = {
        {"1g 234s 123c ", 123, 234, 1, 0},
        {"12g 5s", 0, 5, 12, 0},
        {"1 2g", 0, 0, 12, 0},
        {"-5c", 5, 0, 0, 0},
        {"250", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"-", 0, 0, 0, 0},
        {"3c 4c", 4, 0, 0, 0},
        {"1500c", 1500, 0, 0, 0},
        {"1m 50g ", 0, 0, 50, 1},
        {"5G 7C", 0, 0, 0, 0},
        {"99999999999999999999c 3s", std::numeric_limits<int32_t>::max(), 3, 0, 0},
    };
    for (const auto& c : cases) {
        const CMoney m = CMoney::FromText(c.text);
        EXPECT_EQ(m.m_copper, c.copper) << c.text;
        EXPECT_EQ(m.m_silver, c.silver) << c.text;
        EXPECT_EQ(m.m_gold, c.gold) << c.text;
        EXPECT_EQ(m.m_m, c.m) << c.text;
    }
}

TEST(Money, ArithmeticNormalisesFieldsButParsedAmountsKeepThem)
{
    CMoney m = CMoney::FromText("1500c");
    EXPECT_EQ(m.Format(), "1500c ");
    EXPECT_EQ(m.ToCopper(), 1500);
    m.Add(CMoney());
    EXPECT_EQ(m.Format(), "1s 500c ");

    // The worked order: (2s + 50c) with 10 % markup, times 3.
    CMoney line = CMoney::FromText("2s");
    line.Add(CMoney::FromText("50c"));
    line.ApplyPercent(110);
    EXPECT_EQ(line.ToCopper(), 2255);
    line.Multiply(3);
    EXPECT_EQ(line.Format(), "6s 765c ");

    CMoney one = CMoney::FromCopperValue(1);
    one.ApplyPercent(133);
    EXPECT_EQ(one.ToCopper(), 1);
    CMoney hundred = CMoney::FromCopperValue(100);
    hundred.ApplyPercent(133);
    EXPECT_EQ(hundred.ToCopper(), 133);

    // Negative values keep the sign in every field (truncating division).
    const CMoney negative = CMoney::FromCopperValue(-1234567);
    EXPECT_EQ(negative.m_copper, -567);
    EXPECT_EQ(negative.m_silver, -234);
    EXPECT_EQ(negative.m_gold, -1);
}

TEST(Money, HugeProductsSaturateInsteadOfWrapping)
{
    CMoney m = CMoney::FromText("2000000000m");
    m.Multiply(std::numeric_limits<int32_t>::max());
    EXPECT_GT(m.ToCopper(), 0);
    m.Multiply(-1);
    EXPECT_LT(m.ToCopper(), 0);
}

// Beyond the "m" field's range the whole amount saturates: two units of the largest price cost
// no less than one, and a total is never smaller than one of its own lines.
TEST(Money, AmountsBeyondTheFieldsSaturateWhole)
{
    const CMoney price = CMoney::FromText("99999999999m");
    CMoney two = price;
    two.Multiply(2);
    EXPECT_GE(two.ToCopper(), price.ToCopper());
    EXPECT_EQ(two.ToCopper(), CMoney::kMaxCopper);
    EXPECT_EQ(two.Format(), "2147483647m 99g 999s 999c ");

    CMoney total = two;
    total.Add(price);
    EXPECT_GE(total.ToCopper(), two.ToCopper());
    total.ApplyPercent(110);
    EXPECT_EQ(total.ToCopper(), CMoney::kMaxCopper);

    CMoney debt = CMoney::FromCopperValue(CMoney::kMinCopper);
    debt.Multiply(3);
    EXPECT_EQ(debt.ToCopper(), CMoney::kMinCopper);
}

// A price whose smaller fields carry it past the largest amount ("m" full and 999 gold, as a
// price list may write it) counts as the largest amount: adding to it or multiplying it never
// gives less than the price itself. The fields stay as they were written.
TEST(Money, ParsedAmountsBeyondTheLargestCountAsTheLargest)
{
    const CMoney price = CMoney::FromText("99999999999m 999g");
    EXPECT_EQ(price.Format(), "2147483647m 999g ");
    EXPECT_EQ(price.ToCopper(), CMoney::kMaxCopper);
    CMoney sum = price;
    sum.Add(CMoney::FromText("5c"));
    EXPECT_GE(sum.ToCopper(), price.ToCopper());
    CMoney two = price;
    two.Multiply(2);
    EXPECT_GE(two.ToCopper(), price.ToCopper());
}

TEST(Money, TextFormReadsBackToTheSameFields)
{
    for (int64_t v : {int64_t(0), int64_t(1), int64_t(999), int64_t(1000), int64_t(123456789012)}) {
        const CMoney m = CMoney::FromCopperValue(v);
        EXPECT_EQ(CMoney::FromText(m.Format()), m) << v;
    }
}

// The price editors show gold as m x 100 + g. Applying them untouched gives back the amount
// field for field, unnormalised or not; a changed gold splits into m and gold.
TEST(Money, EditorsShowEveryPartAndKeepAnUntouchedAmount)
{
    struct Case
    {
        const char* text;
        int64_t gold;
    };
    const Case cases[] = {
        {"1m 50g ", 150}, {"1500c ", 0},     {"2147483647m 99g 999s 999c ", CMoney::kMaxEditorGold},
        {"", 0},          {"150g 2s ", 150}, {"3m 250g ", 550},
    };
    for (const auto& c : cases) {
        const CMoney shown = CMoney::FromText(c.text);
        EXPECT_EQ(shown.EditorGold(), c.gold) << c.text;
        const CMoney set = CMoney::FromEditors(shown.EditorGold(), shown.m_silver, shown.m_copper, shown);
        EXPECT_EQ(set, shown) << c.text;
        EXPECT_EQ(set.Format(), c.text);
    }

    const CMoney before = CMoney::FromText("150g ");
    EXPECT_EQ(CMoney::FromEditors(250, 0, 1500, before).Format(), "2m 50g 1500c ");
    EXPECT_EQ(CMoney::FromEditors(99, 7, 0, before).Format(), "99g 7s ");
    EXPECT_EQ(CMoney::FromEditors(CMoney::kMaxEditorGold, 0, 0, before).Format(), "2147483647m 99g ");
    EXPECT_EQ(CMoney::FromEditors(CMoney::kMaxEditorGold + 1, 0, 0, before).Format(), "2147483647m 99g ");
}

} // namespace
