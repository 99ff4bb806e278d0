/*
 * Turns a byte view into RTF tokens one at a time. next() reads braces and text runs itself and
 * hands each backslash to readControl; readControl hands control words to readWord, which pulls
 * \binN data through takeBinary. All of them share the forward-only cursor m_pos, which stops at
 * m_end, and the m_clamped flag, which is set whenever input is cut down or ends early. skipGroup
 * moves the same cursor by brace depth and reuses readWord, so binary data is jumped over rather
 * than scanned.
 */
#include "platform/rtf/rtf_tokenizer.h"

#include <array>
#include <climits>

namespace rtf {
namespace {

constexpr int kMaxWordLetters = 32;
constexpr int kMaxDigits = 10;

constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that end a plain text run, indexed by unsigned byte value; every other entry stays false.
constexpr auto kEndsText = [] {
    std::array<bool, 256> ends {};
    ends['\\'] = ends['{'] = ends['}'] = ends['\r'] = ends['\n'] = true;
    return ends;
}();

// Gives -1 for a non-hex byte, which ends the \' loop.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Tokenizer::Tokenizer(QByteArrayView bytes)
    : m_pos(bytes.data())
    , m_end(bytes.data() + bytes.size())
{
}

Token Tokenizer::next()
{
    for (;;) {
        if (m_pos == m_end)
            return {};
        const char c = *m_pos;
        switch (c) {
        case '{':
            ++m_pos;
            return Token(Token::GroupStart);
        case '}':
            ++m_pos;
            return Token(Token::GroupEnd);
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            // Line ends in RTF are for people reading the source; they carry nothing.
            ++m_pos;
            continue;
        default: {
            const char *start = m_pos;
            while (m_pos != m_end && !kEndsText[static_cast<unsigned char>(*m_pos)])
                ++m_pos;
            Token t(Token::Text);
            t.text = {start, static_cast<size_t>(m_pos - start)};
            return t;
        }
        }
    }
}

Token Tokenizer::readControl()
{
    ++m_pos; // the backslash
    if (m_pos == m_end) {
        m_clamped = true;
        return {};
    }
    const char c = *m_pos;
    if (isLetter(c))
        return readWord();
    ++m_pos;
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        // Takes at most two hex digits: \'e9 gives 0xE9, while \'4x gives 4 and leaves x as text.
        while (digits < 2 && m_pos != m_end && hexValue(*m_pos) >= 0) {
            value = value * 16 + hexValue(*m_pos++);
            ++digits;
        }
        if (digits == 0) {
            // Left as a control symbol that means nothing.
            m_clamped = true;
            Token t(Token::Symbol);
            t.symbol = c;
            return t;
        }
        Token t(Token::Hex);
        t.byte = static_cast<unsigned char>(value);
        return t;
    }
    Token t(Token::Symbol);
    // A backslash before a line end is an old way of writing \par.
    t.symbol = c == '\r' ? '\n' : c;
    return t;
}

Token Tokenizer::readWord()
{
    const char *start = m_pos;
    while (m_pos != m_end && isLetter(*m_pos))
        ++m_pos;
    Token t(Token::Word);
    qsizetype letters = m_pos - start;
    // A word longer than 32 letters keeps its first 32, but the cursor passes every letter, so the
    // rest never reappears as text.
    if (letters > kMaxWordLetters) {
        m_clamped = true;
        letters = kMaxWordLetters;
    }
    t.word = {start, static_cast<size_t>(letters)};

    bool negative = false;
    // A minus counts only when a digit follows it; \li- leaves the minus as text.
    if (m_pos != m_end && *m_pos == '-' && m_pos + 1 != m_end && isDigit(m_pos[1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos != m_end && isDigit(*m_pos)) {
        long long value = 0;
        int digits = 0;
        while (m_pos != m_end && isDigit(*m_pos)) {
            // Digits past the tenth are consumed but not added, so the value stays within long
            // long and the digit count triggers the clamp.
            if (digits < kMaxDigits)
                value = value * 10 + (*m_pos - '0');
            ++digits;
            ++m_pos;
        }
        if (negative)
            value = -value;
        // For example, 3000000000 becomes INT_MAX and -3000000000 becomes INT_MIN.
        if (digits > kMaxDigits || value > INT_MAX || value < INT_MIN) {
            m_clamped = true;
            value = value > 0 ? INT_MAX : INT_MIN;
        }
        t.hasParam = true;
        t.param = static_cast<int>(value);
    }
    // One space after a control word is its delimiter and belongs to the word, not the text.
    if (m_pos != m_end && *m_pos == ' ')
        ++m_pos;

    if (t.word == "bin") {
        t.type = Token::Binary;
        t.text = takeBinary(t.hasParam ? t.param : 0);
    }
    return t;
}

std::string_view Tokenizer::takeBinary(int count)
{
    const qsizetype left = m_end - m_pos;
    // A negative or missing count takes nothing; a count past the end takes what is left and sets
    // the flag.
    qsizetype n = count > 0 ? count : 0;
    if (n > left) {
        m_clamped = true;
        n = left;
    }
    const std::string_view data {m_pos, static_cast<size_t>(n)};
    m_pos += n;
    return data;
}

bool Tokenizer::skipGroup()
{
    // Counting braces is enough here, but \binN data and escaped braces must not be counted.
    long long depth = 1;
    while (m_pos != m_end) {
        const char c = *m_pos++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\' && m_pos != m_end) {
            // A control symbol's byte is passed over unread, so \{ and \} never change the depth.
            if (!isLetter(*m_pos)) {
                ++m_pos;
                continue;
            }
            // Moves the cursor past the word, its parameter and, for \bin, its data.
            const Token t = readWord();
            Q_UNUSED(t);
        }
    }
    // The input ended with the group still open.
    m_clamped = true;
    return false;
}

} // namespace rtf
