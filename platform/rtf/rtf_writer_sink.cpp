#include "platform/rtf/rtf_writer_sink.h"

#include <algorithm>
#include <cstring>

namespace rtf::detail {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// \'xx in capitals, as the rich edit control writes its bullets.
constexpr char kEscapeDigits[] = "0123456789ABCDEF";

// Characters that a reader would take as part of a control word written just before them.
bool needsDelimiter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
        || c == '-';
}

} // namespace

uchar cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return uchar(c);
    if (c < 0x0152 || c > 0x2122)
        return 0;
    // The 27 characters that code page 1252 puts at 0x80..0x9F.
    switch (c) {
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return 0;
    }
}

Sink::Sink(qsizetype reserve)
{
    m_buffer.resize(std::max<qsizetype>(reserve, 256));
    m_p = m_buffer.data();
    m_end = m_p + m_buffer.size();
    m_lineStart = m_p;
}

void Sink::grow(qsizetype bytes)
{
    const qsizetype used = m_p - m_buffer.data();
    const qsizetype lineOffset = m_lineStart - m_buffer.data();
    m_buffer.resize(std::max(m_buffer.size() * 2, used + bytes));
    m_p = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
    m_lineStart = m_buffer.data() + lineOffset;
}

QByteArray Sink::take()
{
    m_buffer.truncate(m_p - m_buffer.data());
    m_p = m_end = m_lineStart = nullptr;
    return std::move(m_buffer);
}

void Sink::put(std::string_view s)
{
    std::copy(s.begin(), s.end(), m_p);
    m_p += s.size();
}

// Digits straight into the buffer, two at a time: this runs for every character written as
// \uN, which in some languages is every character.
void Sink::putDigits(quint32 v)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    static constexpr quint32 kTens[] = {10U,      100U,      1000U,      10000U,     100000U,
                                        1000000U, 10000000U, 100000000U, 1000000000U};
    int digits = 1;
    while (digits < 10 && v >= kTens[digits - 1])
        ++digits;
    m_p += digits;
    char *d = m_p;
    for (; v >= 100; v /= 100) {
        d -= 2;
        std::memcpy(d, kPairs + 2 * (v % 100), 2);
    }
    if (v >= 10)
        std::memcpy(d - 2, kPairs + 2 * v, 2);
    else
        d[-1] = char('0' + v);
}

void Sink::putNumber(qint64 n)
{
    // RTF parameters are 16 or 32 bits; anything wider is clamped rather than written in full.
    n = std::clamp<qint64>(n, -0x7FFFFFFF, 0x7FFFFFFF);
    if (n < 0)
        *m_p++ = '-';
    putDigits(quint32(n < 0 ? -n : n));
}

// A CR LF ends a control word just as a space would, without becoming text.
void Sink::putNewline()
{
    *m_p++ = '\r';
    *m_p++ = '\n';
    m_lineStart = m_p;
    m_delimit = false;
}

void Sink::putWord(std::string_view w)
{
    breakBeforeToken();
    put(w);
    m_delimit = true;
}

void Sink::putSymbol(char c)
{
    breakBeforeToken();
    *m_p++ = '\\';
    *m_p++ = c;
    m_delimit = false;
}

void Sink::putHexByte(uchar byte)
{
    breakBeforeToken();
    put("\\'");
    *m_p++ = kEscapeDigits[byte >> 4];
    *m_p++ = kEscapeDigits[byte & 0xF];
    m_delimit = false;
}

// The question mark is what a reader that skips \u shows; it stays on the line of its \u, as a
// reader counts what it skips after \u in characters, and a line break is none. The space
// before it ends the number as a delimiter should: pandoc otherwise takes the question mark
// for the delimiter and skips the next character of the text instead.
void Sink::putUnicode(char16_t c)
{
    breakBeforeToken();
    m_p[0] = '\\';
    m_p[1] = 'u';
    m_p += 2;
    quint32 magnitude = c;
    if (c > 0x7FFF) { // \u takes a signed 16-bit number
        *m_p++ = '-';
        magnitude = 0x10000 - c;
    }
    putDigits(magnitude);
    m_p[0] = ' ';
    m_p[1] = '?';
    m_p += 2;
    m_delimit = false;
}

void Sink::putTextByte(char c)
{
    const qsizetype length = lineLength();
    if (length >= kSoftLine && (c == ' ' || length >= kHardLine))
        putNewline();
    if (m_delimit) {
        m_delimit = false;
        if (needsDelimiter(c))
            *m_p++ = ' ';
    }
    *m_p++ = c;
}

void Sink::putSpecial(char16_t c)
{
    if (c > 0x2122) { // past the last character of code page 1252 and the line separator
        putUnicode(c);
        return;
    }
    switch (c) {
    case u'\t': putWord("\\tab"); return;
    case 0x2028: putWord("\\line"); return;
    case 0xA0: putSymbol('~'); return;
    default: break;
    }
    // C1 controls have no place in code page 1252; C0 controls keep their own byte.
    if (c >= 0x80 && c < 0xA0) {
        putUnicode(c);
        return;
    }
    if (const uchar byte = cp1252Byte(c)) {
        putHexByte(byte);
        return;
    }
    if (c == 0) {
        putHexByte(0);
        return;
    }
    putUnicode(c);
}

void Sink::text(QStringView s)
{
    const char16_t *p = s.utf16();
    const char16_t *const end = p + s.size();
    while (p != end) {
        const qsizetype chunk = std::min<qsizetype>(end - p, 4096);
        reserveMore(chunk * kMostBytesPerUnit + 16);
        for (const char16_t *const stop = p + chunk; p != stop; ++p) {
            const char16_t c = *p;
            if (c < 0x20 || c >= 0x7F)
                putSpecial(c);
            else if (c == u'\\' || c == u'{' || c == u'}')
                putSymbol(char(c));
            else if (!m_delimit && lineLength() < kSoftLine)
                *m_p++ = char(c); // most of any text
            else
                putTextByte(char(c));
        }
    }
}

void Sink::hex(QByteArrayView data)
{
    constexpr qsizetype kBytesPerLine = 64;
    reserveMore(data.size() * 2 + (data.size() / kBytesPerLine + 2) * 2 + 16);
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const auto *const end = p + data.size();
    while (p != end) {
        putNewline();
        for (const uchar *const stop = p + std::min<qsizetype>(end - p, kBytesPerLine); p != stop; ++p) {
            *m_p++ = kHexDigits[*p >> 4];
            *m_p++ = kHexDigits[*p & 0xF];
        }
    }
    putNewline();
}

void Sink::word(std::string_view w)
{
    reserveMore(qsizetype(w.size()) + 8);
    putWord(w);
}

void Sink::word(std::string_view w, qint64 parameter)
{
    reserveMore(qsizetype(w.size()) + 32);
    putWord(w);
    putNumber(parameter);
}

void Sink::symbol(char c)
{
    reserveMore(8);
    putSymbol(c);
}

void Sink::delimit()
{
    reserveMore(2);
    if (m_delimit)
        *m_p++ = ' ';
    m_delimit = false;
}

void Sink::hexByte(uchar byte)
{
    reserveMore(8);
    putHexByte(byte);
}

void Sink::openGroup()
{
    reserveMore(8);
    breakBeforeToken();
    *m_p++ = '{';
    m_delimit = false;
}

void Sink::closeGroup()
{
    reserveMore(4);
    *m_p++ = '}';
    m_delimit = false;
}

void Sink::newline()
{
    reserveMore(4);
    putNewline();
}

} // namespace rtf::detail
