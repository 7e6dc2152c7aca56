#include "data/DataText.h"

#include <gtest/gtest.h>

namespace {

// Data texts are shown as UTF-8 where the bytes are valid UTF-8 and as Windows-1252 otherwise.
TEST(DataTextTest, Utf8WhereValidElseWindows1252)
{
    const struct
    {
        std::string bytes;
        bool valid;
        std::string utf8;
    } cases[] = {
        {"", true, ""},
        {"Iron Sword", true, "Iron Sword"},
        {"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x97\xA1", true,
         "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x97\xA1"},
        {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"}, // U+10FFFF, the last character
        {"Zo\xEB", false, "Zo\xC3\xAB"},
        {"\x80\x8A\x93\x94\x96\x9F", false, "\xE2\x82\xAC\xC5\xA0\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xC5\xB8"},
        {"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"Caf\xC3", false, "Caf\xC3\x83"},                                       // cut short
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},                                 // overlong, two bytes
        {"\xE0\x80\xAF", false, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},                 // overlong, three bytes
        {"\xF0\x80\x80\xAF", false, "\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xC2\xAF"}, // overlong, four bytes
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                 // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"}, // past U+10FFFF
        {"\xE6\x97\x41", false, "\xC3\xA6\xE2\x80\x94\x41"},                     // a continuation byte missing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(DataTextToUtf8(c.bytes), c.utf8) << c.bytes;
    }
}

} // namespace
