#include "links/link_colouring.h"

#include "links/link_painter.h"
#include "links/link_rules.h"
#include "links/mail_address.h"
#include "links/text_scan.h"
#include "platform/rich_text_box.h"

#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSpaceKey = 32;
constexpr int kEnterKey = 13;

// Where the links that start at some positions of the notes end, worked out for all of a pass's
// links in one reading of the text: before the first space or line break after the start; on
// the last line, where no line break follows, at the end of the notes.
class LinkEnds
{
public:
    LinkEnds(QStringView text, std::vector<qsizetype> starts);
    // The end of the link at start, one of the starts given.
    qsizetype at(qsizetype start) const;

private:
    std::vector<qsizetype> m_starts; // ascending, each once
    std::vector<qsizetype> m_ends;
};

LinkEnds::LinkEnds(QStringView text, std::vector<qsizetype> starts)
    : m_starts(std::move(starts))
{
    std::sort(m_starts.begin(), m_starts.end());
    m_starts.erase(std::unique(m_starts.begin(), m_starts.end()), m_starts.end());
    m_ends.reserve(m_starts.size());
    ForwardSearch nextCr(text, u"\r");
    ForwardSearch nextSpace(text, u" ");
    for (const qsizetype c : m_starts) {
        const qsizetype cr = nextCr.from(c);
        const qsizetype space = nextSpace.from(c);
        // Without a line break after it, the link takes the rest of the notes, spaces and all.
        if (cr < 0)
            m_ends.push_back(text.size());
        else
            m_ends.push_back(space >= 0 && space < cr ? space : cr);
    }
}

qsizetype LinkEnds::at(qsizetype start) const
{
    const auto found = std::lower_bound(m_starts.begin(), m_starts.end(), start);
    return found != m_starts.end() && *found == start ? m_ends[std::size_t(found - m_starts.begin())] : start;
}

// FormatHyperlinks given where its search finds the prefix (ascending) and where those links
// end: paints each link and returns where the caret is left, or -1 when there was none.
qsizetype paintHyperlinks(const std::vector<qsizetype> &starts, const LinkEnds &ends, LinkPainter &painter)
{
    // The link text is cut from the notes at each start, so the search for it from there
    // lands there.
    for (const qsizetype c : starts)
        painter.paint(c, ends.at(c));
    // The caret goes after the first letter of the last link; where it stood before that only
    // mattered until the next search selected its hit.
    return starts.empty() ? -1 : starts.back() + 1;
}

} // namespace

void FormatHyperlinks(RichTextBox &rch, const QString &prefix)
{
    LinkPainter painter(rch);
    const QString &text = rch.Text();
    const std::vector<qsizetype> starts = findAllIgnoringCase(text, {prefix}, 1).front();
    const qsizetype caret = paintHyperlinks(starts, LinkEnds(text, starts), painter);
    painter.apply();
    if (caret >= 0)
        rch.setSelStart(caret);
}

void runStartupLinkPass(RichTextBox &rch)
{
    LinkPainter painter(rch);
    const QString &text = rch.Text();
    std::vector<QStringView> words { u"@" };
    words.insert(words.end(), startupLinkOrder.begin(), startupLinkOrder.end());
    const std::vector<std::vector<qsizetype>> found = findAllIgnoringCase(text, words, 1);

    qsizetype caret = paintMailAddresses(text, found.front(), painter);
    std::vector<qsizetype> allStarts;
    for (std::size_t i = 1; i < found.size(); ++i)
        allStarts.insert(allStarts.end(), found[i].begin(), found[i].end());
    const LinkEnds ends(text, std::move(allStarts));
    for (std::size_t i = 1; i < found.size(); ++i) {
        painter.beginSearch();
        const qsizetype afterLink = paintHyperlinks(found[i], ends, painter);
        if (afterLink >= 0)
            caret = afterLink;
    }
    // Like the load before it, the colouring leaves nothing to undo: undoing it would show the
    // notes as no one wrote them, and mark them changed.
    QTextDocument *doc = rch.document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    painter.apply();
    doc->setUndoRedoEnabled(undo);
    if (caret >= 0)
        rch.setSelStart(caret);
}

void colorTypedLink(RichTextBox &rch, int keyCode)
{
    if (keyCode != kSpaceKey && keyCode != kEnterKey)
        return;
    // The key has taken effect: the space, or the LF of Enter's CR LF, lies just before the
    // caret. Only a space or an LF ends the word, so after Enter it takes in the CR.
    const qsizetype caret = rch.SelStart();
    const qsizetype typed = caret - 1;
    const qsizetype start = lastOf(rch, typed - 1, 0, u" \n") + 1;
    const bool link = typed > start
        && (isPrefixedLink(rch.textMid(start, longestLinkPrefix))
            || rch.textMid(start, typed - start).contains(u'@'));
    if (link) {
        rch.setSelStart(start);
        rch.setSelLength(typed - start);
        formatSelectionAsLink(rch);
    }
    rch.setSelStart(caret);
}
