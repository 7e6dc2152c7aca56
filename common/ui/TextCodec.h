#pragma once

#include "data/DataText.h"

#include <QString>

#include <string>
#include <string_view>

// Texts from data files are kept as the bytes the files hold. For display they are decoded
// by the engine's rule (data/DataText.h): UTF-8 when the bytes are valid UTF-8, Windows-1252
// otherwise; texts written back to files are encoded as UTF-8, except that a text that still
// reads as the bytes it came from keeps those bytes (so names typed nowhere keep matching the
// files they came from).

// The text of data-file bytes: UTF-8 when valid, else Windows-1252.
QString DecodeDataText(std::string_view bytes);

// Windows-1252 decoding of every byte (0x80-0x9F through the code page's table, the rest as
// Latin-1; the five bytes the code page leaves undefined map to the control character of
// the same value).
QString DecodeWindows1252(std::string_view bytes);

// The bytes to write for a text: UTF-8.
std::string EncodeDataText(const QString& text);

// The bytes to write for a text that was decoded from `original`: `original` itself while
// the text is unchanged; otherwise Windows-1252 when `original` was Windows-1252 and every
// character has a place in that code page, else UTF-8.
std::string EncodeDataText(const QString& text, std::string_view original);

// A text for the window system, which takes texts of limited size (a window title over the
// limit ends the connection to the display): at most `maxLength` characters, a longer text
// cut with "..." at its end.
QString BoundedWindowText(const QString& text, qsizetype maxLength = 200);
