#pragma once

#include <QByteArrayView>

#include <string_view>

namespace rtf {

struct Token
{
    enum Type : unsigned char {
        End, // no more input
        GroupStart, // {
        GroupEnd, // }
        Word, // a control word: word, hasParam, param
        Symbol, // a control symbol other than \' : symbol
        Hex, // \'hh: byte
        Text, // a run of literal bytes: text (never holds a brace, a backslash or a line end)
        Binary, // the data of \binN: text
    };
    Token() = default;
    explicit Token(Type t)
        : type(t)
    {
    }

    Type type = End;
    bool hasParam = false;
    char symbol = 0;
    unsigned char byte = 0;
    int param = 0;
    std::string_view word;
    std::string_view text;
};

// Splits RTF bytes into tokens. Never reads past the end; control words longer than 32 letters
// and numbers longer than 10 digits are cut down and flagged.
class Tokenizer
{
public:
    explicit Tokenizer(QByteArrayView bytes);

    Token next();
    // Skips the rest of the group whose { was the last token, up to and including its }, and
    // tells whether that brace was found before the end of the input.
    bool skipGroup();
    // True once something had to be cut down or was cut short by the end of the input.
    bool clamped() const { return m_clamped; }
    // The bytes not yet read.
    std::string_view rest() const { return {m_pos, static_cast<size_t>(m_end - m_pos)}; }

private:
    Token readControl();
    Token readWord();
    std::string_view takeBinary(int count);

    const char *m_pos;
    const char *m_end;
    bool m_clamped = false;
};

} // namespace rtf
