#include "links/text_scan.h"

#include "platform/rich_text_box.h"

#include <algorithm>
#include <array>

namespace {

// The notes are read in stretches that start short, for the common case of a word or two, and
// grow for long scans, so that a scan costs a few calls into the control rather than one for
// every character.
constexpr qsizetype kFirstStretch = 32;
constexpr qsizetype kLongestStretch = 4096;

// chars.contains(c), without the general search that QStringView::contains runs for every call.
bool isOneOf(QChar c, QStringView chars)
{
    return std::find(chars.begin(), chars.end(), c) != chars.end();
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// A character as a search that ignores case compares it. A few characters beyond ASCII fold
// onto an ASCII letter (the Kelvin sign, the long s), so those are asked of the Unicode tables;
// the halves of a surrogate pair never fold onto ASCII.
char16_t folded(QChar c)
{
    return c.unicode() < 0x80 ? asciiLower(c.unicode()) : c.toCaseFolded().unicode();
}

bool isAscii(QStringView word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// word, in lower-case ASCII, starts at pos of text, ignoring case, given that its first
// character does.
bool restMatchesAt(QStringView text, qsizetype pos, QStringView word)
{
    if (text.size() - pos < word.size())
        return false;
    for (qsizetype k = 1; k < word.size(); ++k) {
        if (folded(text[pos + k]) != word[k].unicode())
            return false;
    }
    return true;
}

// The index of the first character at or after from for which found is true; -1 when none is.
template<typename Found> qsizetype scanForward(const RichTextBox &box, qsizetype from, Found found)
{
    const qsizetype length = box.TextLength();
    qsizetype stretch = kFirstStretch;
    for (qsizetype pos = qMax(from, qsizetype(0)); pos < length;
         pos += stretch, stretch = qMin(stretch * 2, kLongestStretch)) {
        const QString text = box.textMid(pos, stretch);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (found(text[i]))
                return pos + i;
        }
    }
    return -1;
}

} // namespace

qsizetype firstOf(const RichTextBox &box, qsizetype from, QStringView chars)
{
    return scanForward(box, from, [chars](QChar c) { return isOneOf(c, chars); });
}

qsizetype lastOf(const RichTextBox &box, qsizetype from, qsizetype downTo, QStringView chars)
{
    downTo = qMax(downTo, qsizetype(0));
    qsizetype stretch = kFirstStretch;
    for (qsizetype end = qMin(from, box.TextLength() - 1) + 1; end > downTo;
         end -= stretch, stretch = qMin(stretch * 2, kLongestStretch)) {
        const qsizetype start = qMax(end - stretch, downTo);
        const qsizetype found = lastOf(box.textMid(start, end - start), end - start - 1, 0, chars);
        if (found >= 0)
            return start + found;
    }
    return -1;
}

qsizetype firstOf(QStringView text, qsizetype from, QStringView chars)
{
    from = qBound(qsizetype(0), from, text.size());
    if (chars.isEmpty())
        return -1;
    // Qt's search for one character reads many at a time.
    if (chars.size() == 1)
        return text.indexOf(chars.front(), from);
    // Most characters lie outside the range of those sought, which one comparison settles.
    const auto range = std::minmax_element(chars.begin(), chars.end());
    const QChar least = *range.first;
    const QChar most = *range.second;
    const auto found = std::find_if(text.begin() + from, text.end(), [&](QChar c) {
        return c >= least && c <= most && isOneOf(c, chars);
    });
    return found == text.end() ? -1 : found - text.begin();
}

qsizetype lastOf(QStringView text, qsizetype from, qsizetype downTo, QStringView chars)
{
    for (qsizetype i = qMin(from, text.size() - 1); i >= qMax(downTo, qsizetype(0)); --i) {
        if (isOneOf(text[i], chars))
            return i;
    }
    return -1;
}

qsizetype firstNonLetter(QStringView text, qsizetype from)
{
    const auto begin = text.begin() + qBound(qsizetype(0), from, text.size());
    return std::find_if_not(begin, text.end(), isAsciiLetter) - text.begin();
}

ForwardSearch::ForwardSearch(QStringView text, QStringView chars)
    : m_text(text)
    , m_chars(chars)
{
}

qsizetype ForwardSearch::from(qsizetype pos)
{
    // The last answer holds for every later position up to the hit (or for all, when there was
    // none), since nothing between was one of the characters.
    const bool stillValid = m_pos >= 0 && pos >= m_pos && (m_found < 0 || pos <= m_found);
    if (!stillValid) {
        m_pos = qMax(pos, qsizetype(0));
        m_found = firstOf(m_text, m_pos, m_chars);
    }
    return m_found;
}

std::vector<std::vector<qsizetype>> findAllIgnoringCase(QStringView text, const std::vector<QStringView> &words,
                                                        qsizetype from)
{
    std::vector<std::vector<qsizetype>> found(words.size());
    from = qMax(from, qsizetype(0));
    // ASCII words, up to 64 of them, are sought together, each character read once: which of
    // them can start with an ASCII character is one look in a table, and any other character is
    // folded first. Other words take Qt's own search.
    std::array<quint64, 0x80> startingWith {};
    std::vector<QString> lowered(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        const QStringView word = words[w];
        if (word.isEmpty())
            continue;
        if (isAscii(word) && w < 64) {
            for (const QChar c : word)
                lowered[w].append(QChar(asciiLower(c.unicode())));
            for (char16_t c = 0; c < 0x80; ++c) {
                if (asciiLower(c) == lowered[w].front())
                    startingWith[c] |= quint64(1) << w;
            }
            continue;
        }
        for (qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
            found[w].push_back(at);
    }
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        char16_t c = chars[i];
        if (c >= 0x80) {
            c = folded(QChar(c));
            if (c >= 0x80)
                continue;
        }
        for (quint64 candidates = startingWith[c]; candidates != 0; candidates &= candidates - 1) {
            const int w = qCountTrailingZeroBits(candidates);
            if (restMatchesAt(text, i, lowered[w]))
                found[w].push_back(i);
        }
    }
    return found;
}
