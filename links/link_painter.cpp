#include "links/link_painter.h"

#include "links/link_rules.h"
#include "platform/rich_text_box.h"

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

// Document positions of text positions that never decrease. Every line break is CR LF in the
// text and one character in the document, so counting the LFs passed on the way gives each
// position without asking the control.
class LineBreakCount
{
public:
    explicit LineBreakCount(QStringView text)
        : m_text(text)
        , m_nextLf(lfFrom(0))
    {
    }

    qsizetype documentPosition(qsizetype textPos)
    {
        // At the LF of a break the position is the break itself, as the control has it.
        const qsizetype through = std::min(textPos + 1, m_text.size());
        while (m_nextLf < through) {
            ++m_lfs;
            m_nextLf = lfFrom(m_nextLf + 1);
        }
        return textPos - m_lfs;
    }

private:
    // Qt's search for one character reads many at a time; LFs are one in a line.
    qsizetype lfFrom(qsizetype pos) const
    {
        const qsizetype found = m_text.indexOf(u'\n', pos);
        return found < 0 ? m_text.size() : found;
    }

    QStringView m_text;
    qsizetype m_nextLf; // the first LF not counted yet; the text's length when none is left
    qsizetype m_lfs = 0;
};

} // namespace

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
    m_painted.push_back({start, end});
}

void LinkPainter::apply()
{
    const std::vector<Span> plain = notYetLinks(inDocument(joined(std::move(m_painted))));
    m_painted.clear();
    if (plain.empty())
        return;
    // The colouring is the program's, not the user's editing: it does not mark the notes changed.
    m_box.changeFormats([this, &plain] {
        QTextCursor cursor(m_box.document());
        const QTextCharFormat link = linkCharFormat();
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // One step to undo for all the colouring, yet each change reported on its own:
            // reported together they would count as one change from the first to the last, most
            // of the notes, and the whole of that would be laid out again. Inside an edit block
            // moving the cursor lays nothing out.
            if (i == 0)
                cursor.beginEditBlock();
            else
                cursor.joinPreviousEditBlock();
            cursor.setPosition(int(plain[i].from));
            cursor.setPosition(int(plain[i].to), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(link);
            cursor.endEditBlock();
        }
    });
}

std::vector<LinkPainter::Span> LinkPainter::joined(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    std::vector<Span> result;
    for (const Span &span : spans) {
        if (!result.empty() && result.back().to >= span.from)
            result.back().to = std::max(result.back().to, span.to);
        else
            result.push_back(span);
    }
    return result;
}

// The same stretches in document positions; a stretch that ends between the CR and the LF of a
// break stops before the break, and one that is left empty goes.
std::vector<LinkPainter::Span> LinkPainter::inDocument(const std::vector<Span> &textSpans) const
{
    const auto convert = [&textSpans](auto documentPosition) {
        std::vector<Span> spans;
        spans.reserve(textSpans.size());
        for (const Span &span : textSpans) {
            const qsizetype from = documentPosition(span.from);
            const qsizetype to = documentPosition(span.to);
            if (to > from)
                spans.push_back({from, to});
        }
        return spans;
    };
    if (textSpans.empty())
        return {};
    LineBreakCount breaks(m_box.Text());
    std::vector<Span> spans = convert([&breaks](qsizetype pos) { return breaks.documentPosition(pos); });
    // An LF that the document held as a character of its own would make every count after it
    // one short, the last one too: then the control converts them all.
    const qsizetype last = textSpans.back().to;
    if (breaks.documentPosition(last) != m_box.toDocumentPosition(last))
        spans = convert([this](qsizetype pos) { return m_box.toDocumentPosition(pos); });
    return spans;
}

// The parts of the stretches (joined, in document positions) that do not look like a link yet,
// in document order, each as long as it can be. One walk through the paragraphs that the
// stretches touch, fragment by fragment, each paragraph break with the format the document
// keeps for it.
std::vector<LinkPainter::Span> LinkPainter::notYetLinks(const std::vector<Span> &spans) const
{
    std::vector<Span> plain;
    LinkFormatCheck looksLikeLink;
    std::size_t next = 0; // the first stretch that reaches beyond what was looked at
    // Settles the characters from..to, which share one format.
    const auto look = [&](qsizetype from, qsizetype to, auto isLink) {
        while (next < spans.size() && spans[next].to <= from)
            ++next;
        if (next == spans.size() || spans[next].from >= to || isLink())
            return;
        for (std::size_t i = next; i < spans.size() && spans[i].from < to; ++i) {
            const Span part {std::max(from, spans[i].from), std::min(to, spans[i].to)};
            if (!plain.empty() && plain.back().to == part.from)
                plain.back().to = part.to;
            else
                plain.push_back(part);
        }
    };

    const QTextDocument &doc = *m_box.document();
    QTextBlock block;
    qsizetype blockPos = 0; // asking a block for its position walks the document's block tree
    while (next < spans.size()) {
        const qsizetype start = spans[next].from;
        if (!block.isValid() || start >= blockPos + block.length()) {
            block = doc.findBlock(int(start));
            if (!block.isValid())
                break;
            blockPos = block.position();
        }
        const qsizetype breakPos = blockPos + block.length() - 1;
        qsizetype pos = blockPos;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && pos < breakPos; ++it) {
            const QTextFragment fragment = it.fragment();
            const qsizetype end = pos + fragment.length();
            look(pos, end, [&] { return looksLikeLink(fragment); });
            pos = end;
            // Nothing painted reaches into the rest of this paragraph.
            if (next == spans.size() || spans[next].from > breakPos)
                break;
        }
        const QTextBlock following = block.next();
        // A paragraph's break carries the format that the next paragraph reports as its own;
        // the document's last break lies beyond the text and is never painted.
        if (!following.isValid())
            break;
        look(breakPos, breakPos + 1, [&] { return looksLikeLink(following); });
        block = following;
        blockPos = breakPos + 1;
    }
    return plain;
}
