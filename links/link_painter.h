#pragma once

#include <QtGlobal>

#include <vector>

class RichTextBox;

// Colours stretches of the notes as links for one pass through them, or for several passes
// together: the stretches are gathered first and coloured in one go at the end, through the
// document and not through the control's caret, which would show every one of them in turn.
//
// Colouring only ever adds the same format, so the order and the overlaps of the stretches do
// not matter. What already looks like a link (notes saved by this program carry the link format)
// is left untouched: no format change, no undo step, no notice of a change.
class LinkPainter
{
public:
    explicit LinkPainter(RichTextBox &box);

    // Starts the stretches of another search. Within one search, a stretch that starts inside
    // the one before it counts only where it goes beyond: stretches that all run on to the same
    // far end (the last line, an address without a dot) then cost their own length once, not
    // once per stretch.
    void beginSearch();
    // start..end of the control's text (end exclusive); an empty stretch is left alone.
    void paint(qsizetype start, qsizetype end);
    // Colours what was painted, as one step to undo, and tells the control's listeners nothing
    // of it: the program's own colouring is no edit of the user's. The selection stays as it was.
    void apply();

private:
    struct Span
    {
        qsizetype from;
        qsizetype to; // exclusive
    };

    // Sorted by their starts, with those that overlap or touch made one.
    static std::vector<Span> joined(std::vector<Span> spans);
    std::vector<Span> inDocument(const std::vector<Span> &textSpans) const;
    std::vector<Span> notYetLinks(const std::vector<Span> &spans) const;

    RichTextBox &m_box;
    std::vector<Span> m_painted; // positions of the control's text
    qsizetype m_from = 0;
    qsizetype m_to = 0;
};
