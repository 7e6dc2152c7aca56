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

// Cutting and measuring walk the text sequence by sequence under the same rules as the check
// of the whole text: a sequence the check refuses has no length.
TEST(DataTextTest, SequenceLengthsFollowTheWholeTextCheck)
{
    const struct
    {
        std::string bytes;
        size_t at;
        size_t length;
    } cases[] = {
        {"A", 0, 1},
        {"Zo\xC3\xAB", 2, 2},
        {"\xE6\x97\xA5", 0, 3},
        {"x\xF0\x9F\x97\xA1", 1, 4},
        {"\xC3", 0, 0},             // cut short
        {"\xC1\xBF", 0, 0},         // overlong lead byte
        {"\xE0\x80\xAF", 0, 0},     // overlong, three bytes
        {"\xED\xA0\x80", 0, 0},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0}, // no such lead byte
        {"\xAB", 0, 0},             // a continuation byte alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8SequenceLength(c.bytes, c.at), c.length) << c.bytes;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.length > 0) << c.bytes; // each text is valid or not by that one sequence
    }
}

} // namespace
