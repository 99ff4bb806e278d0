#pragma once

#include <QtGlobal>

class RichTextBox;

// Colours stretches of the notes as links during one pass through them. A stretch that starts
// inside the one coloured before it is coloured only where it goes beyond: stretches that all
// run on to the same far end (the last line, an address without a dot) then cost their own
// length once, not once per stretch. Formatting only ever adds, so what is skipped already
// looks as it would.
class LinkPainter
{
public:
    explicit LinkPainter(RichTextBox &box);
    // Selects start..end (end exclusive) and colours it; an empty stretch is left alone.
    void paint(qsizetype start, qsizetype end);

private:
    RichTextBox &m_box;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
};
