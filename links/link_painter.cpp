#include "links/link_painter.h"

#include "links/link_rules.h"
#include "platform/rich_text_box.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <unordered_map>

namespace {

// Whether a format already carries the link's colour and underline, asked once per format of
// the document: colouring text of that format would change nothing.
class LinkFormatCheck
{
public:
    LinkFormatCheck()
        : m_link(linkCharFormat())
    {
    }

    template<typename Piece> bool operator()(const Piece &piece)
    {
        const auto [known, inserted] = m_known.try_emplace(piece.charFormatIndex(), false);
        if (inserted) {
            const QTextCharFormat format = piece.charFormat();
            QTextCharFormat coloured = format;
            coloured.merge(m_link);
            known->second = coloured == format;
        }
        return known->second;
    }

private:
    QTextCharFormat m_link;
    std::unordered_map<int, bool> m_known;
};

} // namespace

// Appends spans, in order of their starts, to joined, where a span that overlaps or touches the
// last one lengthens it.
void LinkPainter::joinInto(std::vector<Span> &joined, const std::vector<Span> &spans)
{
    for (const Span &span : spans) {
        if (!joined.empty() && joined.back().to >= span.from)
            joined.back().to = std::max(joined.back().to, span.to);
        else
            joined.push_back(span);
    }
}

LinkPainter::LinkPainter(RichTextBox &box)
    : m_box(box)
{
}

void LinkPainter::beginSearch()
{
    m_from = 0;
    m_to = 0;
}

void LinkPainter::paint(qsizetype start, qsizetype end)
{
    if (end <= start)
        return;
    if (start >= m_from && start < m_to) {
        if (end <= m_to)
            return;
        start = m_to;
    } else {
        m_from = start;
    }
    m_to = end;
    // A stretch that ends between the CR and the LF of a break stops before the break.
    const int from = int(m_box.toDocumentPosition(start));
    const int to = int(m_box.toDocumentPosition(end));
    if (to > from)
        m_spans.push_back({from, to});
}

// The parts of the painted stretches that do not look like a link yet, in document order, each
// as long as it can be. One walk through the paragraphs that the stretches touch, fragment by
// fragment, each paragraph break with the format the document keeps for it.
std::vector<LinkPainter::Span> LinkPainter::stretchesToColour() const
{
    std::vector<Span> sorted = m_spans;
    std::sort(sorted.begin(), sorted.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    std::vector<Span> painted;
    joinInto(painted, sorted);
    std::vector<Span> plain;

    LinkFormatCheck looksLikeLink;
    std::size_t next = 0; // the first painted stretch that reaches beyond what was looked at
    // Settles the characters from..to, which share one format.
    const auto look = [&](int from, int to, auto isLink) {
        while (next < painted.size() && painted[next].to <= from)
            ++next;
        if (next == painted.size() || painted[next].from >= to || isLink())
            return;
        for (std::size_t i = next; i < painted.size() && painted[i].from < to; ++i)
            joinInto(plain, {{std::max(from, painted[i].from), std::min(to, painted[i].to)}});
    };

    const QTextDocument &doc = *m_box.document();
    QTextBlock block;
    while (next < painted.size()) {
        const int start = painted[next].from;
        if (!block.isValid() || start >= block.position() + block.length())
            block = doc.findBlock(start);
        if (!block.isValid())
            break;
        const int breakPos = block.position() + block.length() - 1;
        int pos = block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && pos <= breakPos; ++it) {
            const QTextFragment fragment = it.fragment();
            const int end = pos + fragment.length();
            look(pos, end, [&] { return looksLikeLink(fragment); });
            pos = end;
            // Nothing painted reaches into the rest of this paragraph.
            if (next == painted.size() || painted[next].from > breakPos)
                break;
        }
        const QTextBlock following = block.next();
        // A paragraph's break carries the format that the next paragraph reports as its own;
        // the document's last break lies beyond the text and is never painted.
        if (!following.isValid())
            break;
        look(breakPos, breakPos + 1, [&] { return looksLikeLink(following); });
        block = following;
    }
    return plain;
}

void LinkPainter::apply()
{
    const std::vector<Span> plain = stretchesToColour();
    m_spans.clear();
    if (plain.empty())
        return;
    // The control reports every change of its document that does not come through its own
    // calls as the user's editing, which would mark the notes changed.
    const QSignalBlocker quiet(&m_box);
    QTextCursor cursor(m_box.document());
    const QTextCharFormat link = linkCharFormat();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // One step to undo for all the colouring, yet each change reported on its own: reported
        // together they would count as one change from the first to the last, most of the notes.
        // Inside an edit block moving the cursor lays nothing out.
        if (i == 0)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        cursor.setPosition(plain[i].from);
        cursor.setPosition(plain[i].to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
        cursor.endEditBlock();
    }
}
