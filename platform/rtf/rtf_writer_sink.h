#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <string_view>

namespace rtf::detail {

// The bytes of an RTF file as they are written: control words with the delimiters they need,
// text escaped to 7-bit ASCII, and line breaks placed only where every reader ignores them.
//
// Lines are kept short the way the rich edit control keeps them: a break goes in before a
// control word, a group or a space of the text once a line is long, and only a very long word
// is broken between two of its characters (a CR LF inside text is no character to a reader).
class Sink
{
public:
    explicit Sink(qsizetype reserve);

    // A control word, w with its backslash ("\\b0"), and one with a numeric parameter.
    void word(std::string_view w);
    void word(std::string_view w, qint64 parameter);
    // A control symbol: "\\~", "\\*", "\\{".
    void symbol(char c);
    // Ends the control word just written with a space even where none is needed, the way the
    // rich edit control writes "{\colortbl ;".
    void delimit();
    // A byte of code page 1252 as \'xx.
    void hexByte(uchar byte);
    void openGroup();
    void closeGroup();
    // Text escaped: \ { } as control symbols, tab, line separator and no-break space as their
    // control words, code page 1252 as \'xx, everything else as \uN ? (one per UTF-16 unit, so
    // that a character outside the BMP becomes its two surrogates).
    void text(QStringView s);
    // Binary data as hexadecimal digits on lines of their own.
    void hex(QByteArrayView data);
    void newline();

    QByteArray take();

private:
    static constexpr qsizetype kSoftLine = 200;
    static constexpr qsizetype kHardLine = 255;
    // \u-12345 ? plus a line break and a delimiter in front of it.
    static constexpr qsizetype kMostBytesPerUnit = 16;

    qsizetype lineLength() const { return m_p - m_lineStart; }
    void reserveMore(qsizetype bytes)
    {
        if (m_end - m_p < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes);
    void put(std::string_view s);
    void putNumber(qint64 n);
    void putDigits(quint32 v);
    void breakBeforeToken()
    {
        if (lineLength() >= kSoftLine)
            putNewline();
    }
    void putNewline();
    void putTextByte(char c);
    void putSpecial(char16_t c);
    void putWord(std::string_view w);
    void putSymbol(char c);
    void putHexByte(uchar byte);
    void putUnicode(char16_t c);

    QByteArray m_buffer; // its size is the capacity; m_p marks how much is written
    char *m_p = nullptr;
    char *m_end = nullptr;
    char *m_lineStart = nullptr;
    // The last token was a control word: a letter, digit, space or hyphen after it would be
    // read as part of it, so it needs a space first.
    bool m_delimit = false;
};

// The byte that code page 1252 has for c, or 0 when it has none.
uchar cp1252Byte(char16_t c);

} // namespace rtf::detail
