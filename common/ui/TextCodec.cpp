/*
 * Converts between data-file bytes and QStrings. Decoding tries ASCII, then UTF-8, then
 * Windows-1252. Encoding against an original keeps the original bytes, or else uses Windows-1252
 * where it can, and falls back to UTF-8. Windows1252Byte inverts Windows1252Character by scanning
 * its 0x80-0x9F range.
 */
#include "TextCodec.h"

namespace {

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The Windows-1252 byte of a character, or -1 when the code page has none for it.
int Windows1252Byte(char16_t c)
{
    // Below 0x80, and from 0xA0 to 0xFF, the code point is the byte. Surrogates and characters
    // absent from the table give -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int b = 0x80; b <= 0x9F; ++b)
        if (Windows1252Character(static_cast<unsigned char>(b)) == c)
            return b;
    return -1;
}

std::string EncodeWindows1252(const QString& text, bool& ok)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    ok = true;
    for (QChar qc : text) {
        const int b = Windows1252Byte(qc.unicode());
        if (b < 0) {
            ok = false;
            // One unmapped character fails the whole text.
            return {};
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

} // namespace

QString DecodeWindows1252(std::string_view bytes)
{
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char c : bytes)
        *dst++ = QChar(static_cast<char16_t>(Windows1252Character(static_cast<unsigned char>(c))));
    return out;
}

QString DecodeDataText(std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), size);
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), size);
    return DecodeWindows1252(bytes);
}

std::string EncodeDataText(const QString& text)
{
    return text.toStdString();
}

std::string EncodeDataText(const QString& text, std::string_view original)
{
    if (DecodeDataText(original) == text)
        return std::string(original);
    // Example: the original "caf\xE9" is not UTF-8; edited to "cafés", it is written as
    // "caf\xE9s".
    if (!IsValidUtf8(original)) {
        bool ok = false;
        std::string bytes = EncodeWindows1252(text, ok);
        if (ok)
            return bytes;
    }
    return EncodeDataText(text);
}

QString BoundedWindowText(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // Example: a 250-character text at the default limit keeps 197 characters plus "...", 200 in
    // all. A high surrogate at position 197 is dropped too, leaving 199.
    qsizetype keep = maxLength - 3;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep; // never half of a character
    return text.left(keep) + QStringLiteral("...");
}
