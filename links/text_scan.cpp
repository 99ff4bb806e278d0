#include "links/text_scan.h"

#include "platform/rich_text_box.h"

namespace {

// The notes are read in stretches that start short, for the common case of a word or two, and
// grow for long scans, so that a scan costs a few calls into the control rather than one for
// every character.
constexpr qsizetype kFirstStretch = 32;
constexpr qsizetype kLongestStretch = 4096;

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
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
    return scanForward(box, from, [chars](QChar c) { return chars.contains(c); });
}

qsizetype lastOf(const RichTextBox &box, qsizetype from, qsizetype downTo, QStringView chars)
{
    downTo = qMax(downTo, qsizetype(0));
    qsizetype stretch = kFirstStretch;
    for (qsizetype end = qMin(from, box.TextLength() - 1) + 1; end > downTo;
         end -= stretch, stretch = qMin(stretch * 2, kLongestStretch)) {
        const qsizetype start = qMax(end - stretch, downTo);
        const QString text = box.textMid(start, end - start);
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (chars.contains(text[i]))
                return start + i;
        }
    }
    return -1;
}

qsizetype firstNonLetter(const RichTextBox &box, qsizetype from)
{
    const qsizetype found = scanForward(box, from, [](QChar c) { return !isAsciiLetter(c); });
    return found < 0 ? box.TextLength() : found;
}

ForwardSearch::ForwardSearch(const RichTextBox &box, QStringView chars)
    : m_box(box)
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
        m_found = firstOf(m_box, m_pos, m_chars);
    }
    return m_found;
}
