#include "TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 bytes 0x80-0x9F. The bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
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
            return {};
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    if (IsAscii(bytes))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

QString DecodeWindows1252(std::string_view bytes)
{
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b));
    }
    return out;
}

QString DecodeDataText(std::string_view bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!decoder.hasError())
        return decoded;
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
    qsizetype keep = maxLength - 3;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep; // never half of a character
    return text.left(keep) + QStringLiteral("...");
}
