#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>

class QStringDecoder;

namespace rtf {

// The code page of the Symbol font: its bytes are mapped to the Unicode characters it draws.
constexpr int kSymbolCodepage = 42;
constexpr int kAnsiCodepage = 1252;

// The code page that an \fcharset value stands for, or 0 when it means "the document's".
int codepageForCharset(int charset);

// Turns bytes of any code page into text. Keeps one decoder per code page, so that a document
// switching between fonts does not open a converter for every run.
class TextDecoder
{
public:
    TextDecoder();
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    // Appends bytes read in the given code page to out. Unknown code pages are read as 1252.
    // A double-byte character cut in half at the end of bytes becomes U+FFFD.
    void decode(QByteArrayView bytes, int codepage, QString &out);

private:
    QStringDecoder *decoderFor(int codepage);

    std::map<int, QStringDecoder *> m_decoders;
};

// Appends one character given by its code (from \uN), keeping out what the document must not
// hold: NUL, line ends, and the characters the document uses internally.
void appendChar(char32_t c, QString &out);

// The Unicode character the Symbol font draws for a byte.
char16_t symbolChar(unsigned char byte);

} // namespace rtf
