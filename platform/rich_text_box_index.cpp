#include "platform/rich_text_box_index.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Every character that ends a line in the document: a paragraph break, a line separator, and
// the frame marks that the document also counts as paragraph breaks.
bool isBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1;
}

} // namespace

TextIndex::TextIndex(QTextDocument *doc)
    : m_doc(doc)
{
    rebuild();
}

QString TextIndex::withCrLf(QStringView raw)
{
    const qsizetype breaks = std::count_if(raw.begin(), raw.end(), isBreak);
    QString out;
    out.reserve(raw.size() + breaks);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (!isBreak(raw[i]))
            continue;
        out.append(raw.mid(runStart, i - runStart));
        out.append(u"\r\n");
        runStart = i + 1;
    }
    out.append(raw.mid(runStart));
    return out;
}

int TextIndex::documentLength() const
{
    // The document always ends with one paragraph break that is not part of the text.
    return m_doc->characterCount() - 1;
}

qsizetype TextIndex::length() const
{
    return qsizetype(documentLength()) + (m_doc->blockCount() - 1) + qsizetype(m_lineSeparators.size());
}

qsizetype TextIndex::separatorsBefore(int docPos) const
{
    return std::lower_bound(m_lineSeparators.begin(), m_lineSeparators.end(), docPos) - m_lineSeparators.begin();
}

qsizetype TextIndex::toTextPosition(int docPos) const
{
    docPos = qBound(0, docPos, documentLength());
    return qsizetype(docPos) + m_doc->findBlock(docPos).blockNumber() + separatorsBefore(docPos);
}

qsizetype TextIndex::blockTextStart(int blockNumber) const
{
    const int blockPos = m_doc->findBlockByNumber(blockNumber).position();
    return qsizetype(blockPos) + blockNumber + separatorsBefore(blockPos);
}

int TextIndex::toDocumentPosition(qsizetype textPos) const
{
    textPos = qBound(qsizetype(0), textPos, length());

    // The last paragraph that starts at or before textPos.
    int lo = 0;
    int hi = m_doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (blockTextStart(mid) <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = m_doc->findBlockByNumber(lo);
    const int blockPos = block.position();
    const int breakPos = blockPos + block.length() - 1;

    // Line separator i (counted over the whole document) sits at text position
    // m_lineSeparators[i] + lo + i; find how many of this paragraph's lie before textPos.
    qsizetype a = separatorsBefore(blockPos);
    qsizetype b = separatorsBefore(breakPos);
    while (a < b) {
        const qsizetype mid = a + (b - a) / 2;
        if (m_lineSeparators[mid] + lo + mid < textPos)
            a = mid + 1;
        else
            b = mid;
    }
    if (a > 0 && m_lineSeparators[a - 1] >= blockPos
        && m_lineSeparators[a - 1] + lo + (a - 1) + 1 == textPos)
        return m_lineSeparators[a - 1]; // between the CR and the LF of a line separator
    return int(qMin(textPos - lo - a, qsizetype(breakPos)));
}

QString TextIndex::rawText(int from, int to) const
{
    if (to <= from)
        return {};
    QTextCursor cursor(m_doc);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

const QString &TextIndex::text() const
{
    if (!m_textValid) {
        m_text = withCrLf(m_doc->toRawText());
        m_textValid = true;
    }
    return m_text;
}

QChar TextIndex::charAt(qsizetype pos) const
{
    if (pos < 0 || pos >= length())
        return {};
    if (m_textValid)
        return m_text.at(pos);
    const int docPos = toDocumentPosition(pos);
    const QChar c = m_doc->characterAt(docPos);
    if (!isBreak(c))
        return c;
    return toTextPosition(docPos) == pos ? QChar(u'\r') : QChar(u'\n');
}

QString TextIndex::mid(qsizetype pos, qsizetype count) const
{
    const qsizetype total = length();
    pos = qBound(qsizetype(0), pos, total);
    if (count < 0 || count > total - pos)
        count = total - pos;
    if (m_textValid)
        return m_text.mid(pos, count);
    if (count == 0)
        return {};
    const int docFrom = toDocumentPosition(pos);
    int docTo = toDocumentPosition(pos + count);
    if (toTextPosition(docTo) != pos + count)
        ++docTo; // ends between a CR and its LF: take the whole break, then cut
    docTo = qMin(docTo, documentLength());
    return withCrLf(rawText(docFrom, docTo)).mid(pos - toTextPosition(docFrom), count);
}

void TextIndex::contentsChanged(int position, int charsRemoved, int charsAdded)
{
    const int docLength = documentLength();
    position = qBound(0, position, docLength);
    // Wholesale changes count the document's final paragraph break among the added
    // characters, which is not part of the text.
    const int addedEnd = qBound(position, position + charsAdded, docLength);
    const QString added = rawText(position, addedEnd);

    auto first = std::lower_bound(m_lineSeparators.begin(), m_lineSeparators.end(), position);
    auto last = std::lower_bound(first, m_lineSeparators.end(), position + charsRemoved);
    first = m_lineSeparators.erase(first, last);
    const qsizetype insertAt = first - m_lineSeparators.begin();
    for (auto it = first; it != m_lineSeparators.end(); ++it)
        *it += charsAdded - charsRemoved;
    std::vector<int> inserted;
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (added[i] == QChar::LineSeparator)
            inserted.push_back(position + int(i));
    }
    m_lineSeparators.insert(m_lineSeparators.begin() + insertAt, inserted.begin(), inserted.end());
    if (!m_lineSeparators.empty() && (m_lineSeparators.front() < 0 || m_lineSeparators.back() >= docLength))
        rebuildSeparators(); // the document reported less than it changed

    if (!m_textValid)
        return;
    const qsizetype start = toTextPosition(position);
    const QString addedText = withCrLf(added);
    const qsizetype removedText = m_text.size() + addedText.size() - length();
    if (removedText < 0 || start + removedText > m_text.size()) {
        m_text = QString();
        m_textValid = false;
        return;
    }
    if (removedText == 0 && start == m_text.size())
        m_text.append(addedText);
    else
        m_text.replace(start, removedText, addedText);
}

void TextIndex::rebuildSeparators()
{
    const QString raw = m_doc->toRawText();
    m_lineSeparators.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QChar::LineSeparator)
            m_lineSeparators.push_back(int(i));
    }
}

void TextIndex::rebuild()
{
    rebuildSeparators();
    m_text = QString();
    m_textValid = false;
}
