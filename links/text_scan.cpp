#include "links/text_scan.h"

#include "platform/rich_text_box.h"

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

} // namespace

qsizetype firstOf(const RichTextBox &box, qsizetype from, QStringView chars)
{
    const qsizetype length = box.TextLength();
    for (qsizetype i = qMax(from, qsizetype(0)); i < length; ++i) {
        if (chars.contains(box.charAt(i)))
            return i;
    }
    return -1;
}

qsizetype lastOf(const RichTextBox &box, qsizetype from, qsizetype downTo, QStringView chars)
{
    for (qsizetype i = qMin(from, box.TextLength() - 1); i >= qMax(downTo, qsizetype(0)); --i) {
        if (chars.contains(box.charAt(i)))
            return i;
    }
    return -1;
}

qsizetype firstNonLetter(const RichTextBox &box, qsizetype from)
{
    const qsizetype length = box.TextLength();
    qsizetype i = qMax(from, qsizetype(0));
    while (i < length && isAsciiLetter(box.charAt(i)))
        ++i;
    return i;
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
