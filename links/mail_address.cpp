#include "links/mail_address.h"

#include "links/link_painter.h"
#include "links/text_scan.h"
#include "platform/rich_text_box.h"

namespace {

// Finds where each address starts and ends. The "@"s come in text order, so every scan goes on
// from where the one for the previous "@" stopped, and a pass reads each character a bounded
// number of times however the addresses lie.
class AddressBounds
{
public:
    explicit AddressBounds(const RichTextBox &box)
        : m_box(box)
        , m_nextDot(box, u".")
    {
    }

    // After the last space or line break before the "@".
    qsizetype start(qsizetype at)
    {
        const qsizetype delimiter = lastOf(m_box, at - 1, m_scannedTo + 1, u" \r\n");
        if (delimiter >= 0)
            m_start = delimiter + 1;
        m_scannedTo = at - 1;
        return m_start;
    }

    // Nothing ends the address before its first dot, looking from the character before the "@"
    // on; after the dot the first character that is not a letter ends it.
    qsizetype end(qsizetype at)
    {
        const qsizetype dot = m_nextDot.from(at - 1);
        if (dot != m_dot || !m_endKnown) {
            m_dot = dot;
            m_end = dot < 0 ? m_box.TextLength() : firstNonLetter(m_box, dot + 1);
            m_endKnown = true;
        }
        return m_end;
    }

private:
    const RichTextBox &m_box;
    ForwardSearch m_nextDot;
    qsizetype m_scannedTo = -1;
    qsizetype m_start = 0;
    qsizetype m_dot = -1;
    qsizetype m_end = 0;
    bool m_endKnown = false;
};

} // namespace

QString FormatMailAddress(RichTextBox &box)
{
    const QString at = QStringLiteral("@");
    const qsizetype length = box.TextLength();
    AddressBounds bounds(box);
    ForwardSearch nextBracket(box, u"<>");
    LinkPainter painter(box);
    qsizetype caret = -1;

    for (qsizetype a = box.Find(at, 1, length); a > 0; a = box.Find(at, a + 1, length)) {
        const qsizetype s = bounds.start(a);
        const qsizetype e = bounds.end(a);
        if (e < s)
            continue;
        qsizetype c = s;
        const qsizetype bracket = nextBracket.from(s);
        if (bracket >= 0 && bracket < e) {
            QString address = box.textMid(s, e - s);
            address.remove(u'>');
            address.remove(u'<');
            c = box.Find(address, s);
            if (c >= 0)
                painter.paint(c, c + address.size());
            else
                painter.paint(a, a + 1); // the "@" the search left selected
        } else {
            // Without brackets the address is the text at s itself, which is where a search for
            // it from s would land; skipping that search keeps long stretches linear.
            painter.paint(s, e);
        }
        caret = c + 2;
    }
    // Each address leaves the caret two after where it was found; only the last one's outlives
    // the next search, which selects its hit.
    if (caret >= 0)
        box.setSelStart(caret);
    return {};
}
