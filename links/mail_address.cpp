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
    explicit AddressBounds(QStringView text)
        : m_text(text)
        , m_nextDot(text, u".")
    {
    }

    // After the last space or line break before the "@".
    qsizetype start(qsizetype at)
    {
        const qsizetype delimiter = lastOf(m_text, at - 1, m_scannedTo + 1, u" \r\n");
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
            m_end = dot < 0 ? m_text.size() : firstNonLetter(m_text, dot + 1);
            m_endKnown = true;
        }
        return m_end;
    }

private:
    QStringView m_text;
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
    LinkPainter painter(box);
    const QString &text = box.Text();
    const qsizetype caret = paintMailAddresses(text, findAllIgnoringCase(text, {u"@"}, 1).front(), painter);
    painter.apply();
    if (caret >= 0)
        box.setSelStart(caret);
    return {};
}

qsizetype paintMailAddresses(QStringView text, const std::vector<qsizetype> &ats, LinkPainter &painter)
{
    AddressBounds bounds(text);
    // One search for each bracket: Qt's search for one character reads many at a time.
    ForwardSearch nextOpening(text, u"<");
    ForwardSearch nextClosing(text, u">");
    qsizetype caret = -1;

    for (const qsizetype a : ats) {
        const qsizetype s = bounds.start(a);
        const qsizetype e = bounds.end(a);
        if (e < s)
            continue;
        qsizetype c = s;
        const qsizetype opening = nextOpening.from(s);
        const qsizetype closing = nextClosing.from(s);
        if ((opening >= 0 && opening < e) || (closing >= 0 && closing < e)) {
            QString address = text.mid(s, e - s).toString();
            address.remove(u'>');
            address.remove(u'<');
            c = address.isEmpty() ? -1 : text.indexOf(address, s, Qt::CaseInsensitive);
            if (c >= 0)
                painter.paint(c, c + address.size());
            else
                painter.paint(a, a + 1); // the "@" that the search for it left selected
        } else {
            // Without brackets the address is the text at s itself, which is where a search for
            // it from s would land; skipping that search keeps long stretches linear.
            painter.paint(s, e);
        }
        caret = c + 2;
    }
    // Each address leaves the caret two after where it was found; only the last one's outlives
    // the next search, which selects its hit.
    return caret;
}
