#include "platform/rtf/rtf_codepages.h"

#include <QStringDecoder>

#include <array>

namespace rtf {
namespace {

// Windows 1252 where it differs from Latin-1. Its five unassigned bytes stay as the C1
// characters of the same value, as Windows itself converts them.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// The Symbol font from 0x20 up; 0 where the font has no character (read as a private-use
// character, as Windows does for symbol fonts).
constexpr char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, //
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, //
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, //
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, //
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, // 80
    0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, // 90
    0, 0, 0, 0, 0, 0, 0, 0, //
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, //
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, //
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, //
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, //
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, //
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0, //
};

struct CharsetCodepage
{
    int charset;
    int codepage;
};

constexpr CharsetCodepage kCharsets[] = {
    {0, 1252}, {2, kSymbolCodepage}, {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874}, {238, 1250}, {254, 437}, {255, 850},
};

struct CodepageName
{
    int codepage;
    const char *name;
};

constexpr CodepageName kNames[] = {
    {437, "IBM437"}, {850, "IBM850"}, {852, "IBM852"}, {866, "IBM866"}, {874, "windows-874"},
    {932, "Shift_JIS"}, {936, "GBK"}, {949, "windows-949"}, {950, "Big5"},
    {10000, "macintosh"}, {10006, "x-mac-greek"}, {10007, "x-mac-cyrillic"},
    {10029, "x-mac-centraleurroman"}, {10081, "x-mac-turkish"}, {20127, "US-ASCII"},
    {28591, "ISO-8859-1"}, {65001, "UTF-8"},
};

// Whether the document may hold this character as text. Control characters stay, so that a
// form feed or the like survives saving and reading again; line ends would split the block,
// and a NUL is more likely padding than text.
bool isAllowed(char16_t c)
{
    return c != 0 && c != u'\n' && c != u'\r';
}

char16_t keepOut(char16_t c)
{
    // The document marks frames and objects with these; as text they would confuse it.
    if (c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC)
        return 0xFFFD;
    // A paragraph break inside a run would split the block behind the reader's back.
    if (c == 0x2029)
        return 0x2028;
    return c;
}

void append1252(QByteArrayView bytes, QString &out)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    while (p != end) {
        // Printable ASCII and 0xA0..0xFF are Latin-1: append such stretches in one go.
        const char *start = p;
        while (p != end) {
            const auto b = static_cast<unsigned char>(*p);
            if (b < 0x20 || (b >= 0x7F && b < 0xA0))
                break;
            ++p;
        }
        if (p != start)
            out.append(QLatin1StringView(start, p - start));
        if (p == end)
            break;
        const auto b = static_cast<unsigned char>(*p++);
        if (b >= 0x80)
            out.append(QChar(k1252High[b - 0x80]));
        else if (isAllowed(b))
            out.append(QChar(b));
    }
}

void appendSymbol(QByteArrayView bytes, QString &out)
{
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20)
            continue;
        out.append(QChar(symbolChar(b)));
    }
}

} // namespace

int codepageForCharset(int charset)
{
    for (const auto &entry : kCharsets) {
        if (entry.charset == charset)
            return entry.codepage;
    }
    return 0;
}

char16_t symbolChar(unsigned char byte)
{
    const char16_t c = byte >= 0x20 ? kSymbol[byte - 0x20] : 0;
    return c ? c : char16_t(0xF000 + byte);
}

TextDecoder::TextDecoder() = default;

TextDecoder::~TextDecoder()
{
    for (auto &entry : m_decoders)
        delete entry.second;
}

QStringDecoder *TextDecoder::decoderFor(int codepage)
{
    const auto found = m_decoders.find(codepage);
    if (found != m_decoders.end())
        return found->second;
    QByteArray name = "windows-" + QByteArray::number(codepage);
    for (const auto &entry : kNames) {
        if (entry.codepage == codepage)
            name = entry.name;
    }
    auto *decoder = new QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder->isValid()) {
        delete decoder;
        decoder = nullptr;
    }
    m_decoders.emplace(codepage, decoder);
    return decoder;
}

void TextDecoder::decode(QByteArrayView bytes, int codepage, QString &out)
{
    if (bytes.isEmpty())
        return;
    if (codepage == kSymbolCodepage) {
        appendSymbol(bytes, out);
        return;
    }
    QStringDecoder *decoder = codepage == kAnsiCodepage ? nullptr : decoderFor(codepage);
    if (!decoder) {
        append1252(bytes, out);
        return;
    }
    const QString text = decoder->decode(bytes);
    for (const QChar c : text) {
        if (isAllowed(c.unicode()))
            out.append(QChar(keepOut(c.unicode())));
    }
}

void appendChar(char32_t c, QString &out)
{
    if (c > 0xFFFF && c <= 0x10FFFF) {
        out.append(QChar::highSurrogate(c));
        out.append(QChar::lowSurrogate(c));
        return;
    }
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.append(QChar(QChar::ReplacementCharacter));
        return;
    }
    if (isAllowed(static_cast<char16_t>(c)))
        out.append(QChar(keepOut(static_cast<char16_t>(c))));
}

} // namespace rtf
