#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class LinkPainter;
class RichTextBox;

// Colours and underlines every link in the notes that starts with prefix, found by the control's
// search (ignoring case, also inside a word, never at the very first character). A link ends
// before the first space or line break after it; on the last line, where no line break follows,
// it runs to the end of the notes. Moves the selection; sets no modified marker.
void FormatHyperlinks(RichTextBox &rch, const QString &prefix);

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

// FormatHyperlinks given where its search finds the prefix (ascending) and where those links
// end: paints each link and returns where the caret is left, or -1 when there was none.
qsizetype paintHyperlinks(const std::vector<qsizetype> &starts, const LinkEnds &ends, LinkPainter &painter);

// The colouring of freshly loaded notes: mail addresses first, then each link prefix in the
// start-up order, leaving the selection where those calls one after the other would. Adds no
// step to the undo history and clears what it held, as loading does. Leaves placing the caret
// to the caller.
void runStartupLinkPass(RichTextBox &rch);

// For the control's KeyUp: after a space (32) or Enter (13) colours and underlines the word just
// finished when it is a link, reading back only over that word. The caret stays where it was.
void colorTypedLink(RichTextBox &rch, int keyCode);
