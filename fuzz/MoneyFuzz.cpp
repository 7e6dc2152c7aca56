// The money parser and the arithmetic on what it gives.
#include "FuzzCheck.h"

#include "data/Money.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    const CMoney m = CMoney::FromText(text);
    FUZZ_CHECK(m.m_copper >= 0 && m.m_silver >= 0 && m.m_gold >= 0 && m.m_m >= 0);
    // The text form reads back as the same four fields.
    FUZZ_CHECK(CMoney::FromText(m.Format()) == m);

    // Two amounts from the two halves of the input, added and scaled.
    const CMoney a = CMoney::FromText(std::string_view(text).substr(0, size / 2));
    const CMoney b = CMoney::FromText(std::string_view(text).substr(size / 2));
    CMoney sum = a;
    sum.Add(b);
    // Saturation keeps a sum at least as large as each of its parts.
    FUZZ_CHECK(sum.ToCopper() >= a.ToCopper() && sum.ToCopper() >= b.ToCopper());
    CMoney product = a;
    product.Multiply(static_cast<int32_t>(b.m_copper));
    FUZZ_CHECK(product.ToCopper() >= 0);
    CMoney scaled = a;
    scaled.ApplyPercent(static_cast<int32_t>(b.m_silver));
    FUZZ_CHECK(scaled.ToCopper() >= 0);
    (void)sum.Format();
    (void)product.Format();

    // Normalising keeps the value wherever the largest unit can hold it.
    const int64_t copper = m.ToCopper();
    if (copper / 100000000 <= std::numeric_limits<int32_t>::max())
        FUZZ_CHECK(CMoney::FromCopperValue(copper).ToCopper() == copper);
    return 0;
}
