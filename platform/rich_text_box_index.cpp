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

QString TextIndex::withCrLf(QStringView raw, qsizetype expectedBreaks)
{
    // For the whole note the caller knows about how many breaks there are; counting them would
    // read the whole text once more, which for a long note costs about as much as the copy.
    const qsizetype breaks = expectedBreaks >= 0 ? expectedBreaks : std::count_if(raw.begin(), raw.end(), isBreak);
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
    // More breaks than expected made the string grow by half or more on the way.
    if (out.capacity() - out.size() > out.size() / 8)
        out.squeeze();
    return out;
}

int TextIndex::documentLength() const
{
    return m_documentLength;
}

void TextIndex::readDocumentLength()
{
    // The document always ends with one paragraph break that is not part of the text.
    // Reading the count walks the document's fragment tree, too slow to repeat per conversion.
    m_documentLength = m_doc->characterCount() - 1;
}

qsizetype TextIndex::length() const
{
    return qsizetype(documentLength()) + (m_doc->blockCount() - 1) + qsizetype(m_lineSeparators.size());
}

qsizetype TextIndex::separatorsBefore(int docPos) const
{
    return std::lower_bound(m_lineSeparators.begin(), m_lineSeparators.end(), docPos) - m_lineSeparators.begin();
}

const TextIndex::Paragraph &TextIndex::paragraphAt(int docPos) const
{
    if (m_newest < m_recent.size() && m_recent[m_newest].contains(docPos))
        return m_recent[m_newest];
    auto after = std::upper_bound(m_recent.begin(), m_recent.end(), docPos,
                                  [](int pos, const Paragraph &p) { return pos < p.position; });
    if (after != m_recent.begin() && (after - 1)->contains(docPos)) {
        m_newest = std::size_t(after - 1 - m_recent.begin());
        return m_recent[m_newest];
    }
    const QTextBlock block = m_doc->findBlock(docPos);
    Paragraph paragraph{block.position(), block.length(), block.blockNumber()};
    findSeparators(paragraph);
    if (m_recent.size() >= kRecentParagraphs) {
        const bool dropFirst = docPos - m_recent.front().position > m_recent.back().position - docPos;
        if (dropFirst)
            m_recent.erase(m_recent.begin());
        else
            m_recent.pop_back();
        after = std::upper_bound(m_recent.begin(), m_recent.end(), docPos,
                                 [](int pos, const Paragraph &p) { return pos < p.position; });
    }
    const auto inserted = m_recent.insert(after, paragraph);
    m_newest = std::size_t(inserted - m_recent.begin());
    return *inserted;
}

const TextIndex::Paragraph *TextIndex::recentAtText(qsizetype textPos) const
{
    // Up to the LF of its break, which maps to the break.
    const auto holds = [textPos](const Paragraph &p) { return textPos >= p.textStart() && textPos <= p.textBreak() + 1; };
    if (m_newest < m_recent.size() && holds(m_recent[m_newest]))
        return &m_recent[m_newest];
    const auto after = std::upper_bound(m_recent.begin(), m_recent.end(), textPos,
                                        [](qsizetype pos, const Paragraph &p) { return pos < p.textStart(); });
    if (after == m_recent.begin() || !holds(*(after - 1)))
        return nullptr;
    m_newest = std::size_t(after - 1 - m_recent.begin());
    return &m_recent[m_newest];
}

void TextIndex::findSeparators(Paragraph &paragraph) const
{
    paragraph.firstSeparator = separatorsBefore(paragraph.position);
    paragraph.endSeparator = separatorsBefore(paragraph.position + paragraph.length);
}

qsizetype TextIndex::toTextPosition(int docPos) const
{
    docPos = qBound(0, docPos, documentLength());
    const Paragraph &paragraph = paragraphAt(docPos);
    const auto separators = m_lineSeparators.begin();
    const qsizetype before = std::lower_bound(separators + paragraph.firstSeparator,
                                              separators + paragraph.endSeparator, docPos) - separators;
    return qsizetype(docPos) + paragraph.number + before;
}

int TextIndex::toDocumentPosition(qsizetype textPos) const
{
    // The answer is the last document position whose text position is at most textPos (the
    // break itself when textPos falls between its CR and LF). Text positions grow by one or two
    // per document position, so each probe bounds the answer from both sides; probing the ends
    // of the range in turn closes it in a few steps unless nearly every character is a break,
    // and halving whenever a probe gained little keeps the worst case at O(log n) probes.
    textPos = qBound(qsizetype(0), textPos, length());
    qsizetype lo = 0;
    qsizetype hi = documentLength();
    qsizetype probe = qMin(textPos, hi);
    // Most conversions land in a paragraph of the ones before: start from it when they do.
    if (const Paragraph *recent = recentAtText(textPos)) {
        lo = recent->position;
        hi = recent->breakPosition();
        probe = qMin(lo + (textPos - recent->textStart()), hi);
    }
    qsizetype width = hi - lo;
    for (;;) {
        const qsizetype atProbe = toTextPosition(int(probe));
        const bool below = atProbe <= textPos;
        if (below) {
            lo = probe;
            hi = qMin(hi, probe + (textPos - atProbe));
        } else {
            hi = probe - 1;
            lo = qMax(lo, probe - (atProbe - textPos));
        }
        if (lo >= hi)
            return int(lo);
        const qsizetype previousWidth = width;
        width = hi - lo;
        if (2 * width > previousWidth)
            probe = lo + (width + 1) / 2;
        else
            probe = below ? hi : lo;
    }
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
        // Paragraph breaks; line breaks within paragraphs are the few left to grow for.
        m_text = withCrLf(m_doc->toRawText(), m_doc->blockCount() - 1);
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
    readDocumentLength();
    const int docLength = documentLength();
    position = qBound(0, position, docLength);
    // Wholesale changes count the document's final paragraph break among the added
    // characters, which is not part of the text.
    const int addedEnd = qBound(position, position + charsAdded, docLength);
    const QString added = rawText(position, addedEnd);
    followParagraphs(position, charsRemoved, charsAdded, added);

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
    for (Paragraph &paragraph : m_recent)
        findSeparators(paragraph);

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

void TextIndex::followParagraphs(int position, int charsRemoved, int charsAdded, QStringView added)
{
    // Those wholly before the change keep their place and number.
    auto changed = std::partition_point(m_recent.begin(), m_recent.end(),
                                        [position](const Paragraph &p) { return p.breakPosition() < position; });
    const bool addsParagraphs = std::any_of(added.begin(), added.end(),
                                            [](QChar c) { return isBreak(c) && c != QChar::LineSeparator; });
    if (changed != m_recent.end() && !addsParagraphs && position >= changed->position
        && position + charsRemoved <= changed->breakPosition()) {
        changed->length += charsAdded - charsRemoved;
        ++changed;
    }
    m_recent.erase(changed, m_recent.end());
}

void TextIndex::forgetParagraphs()
{
    m_recent.clear();
    m_newest = 0;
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
    readDocumentLength();
    rebuildSeparators();
    forgetParagraphs();
    m_text = QString();
    m_textValid = false;
}
