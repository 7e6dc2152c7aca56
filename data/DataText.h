#pragma once

#include <string>
#include <string_view>

// Texts from data files are kept as the bytes the files hold. People see them decoded by one
// rule, the same in the windows, the exports and the terminal: UTF-8 where the bytes are valid
// UTF-8, Windows-1252 otherwise.

// True when `bytes` are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence starting at byte `i` of `bytes` (1 to 4), by the
// same rules as IsValidUtf8; 0 when none starts there. `i` must be inside `bytes`.
size_t Utf8SequenceLength(std::string_view bytes, size_t i);

// The character a Windows-1252 byte stands for. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the same value.
char32_t Windows1252Character(unsigned char byte);

// A data text as UTF-8: the bytes themselves when they are valid UTF-8, otherwise every byte
// decoded as Windows-1252.
std::string DataTextToUtf8(std::string_view bytes);
