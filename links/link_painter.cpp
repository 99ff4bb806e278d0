#include "links/link_painter.h"

#include "links/link_rules.h"
#include "platform/rich_text_box.h"

LinkPainter::LinkPainter(RichTextBox &box)
    : m_box(box)
{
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
    // A search that found the link has already put the selection's start there; moving the
    // selection costs more than asking where it is.
    if (m_box.SelStart() != start)
        m_box.setSelStart(start);
    m_box.setSelLength(end - start);
    formatSelectionAsLink(m_box);
}
