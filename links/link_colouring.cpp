#include "links/link_colouring.h"

#include "links/link_painter.h"
#include "links/link_rules.h"
#include "links/mail_address.h"
#include "links/text_scan.h"
#include "platform/rich_text_box.h"

namespace {

constexpr int kSpaceKey = 32;
constexpr int kEnterKey = 13;

} // namespace

void FormatHyperlinks(RichTextBox &rch, const QString &prefix)
{
    LinkPainter painter(rch);
    ForwardSearch nextCr(rch, u"\r");
    ForwardSearch nextSpace(rch, u" ");
    qsizetype last = -1;
    for (qsizetype c = rch.Find(prefix, 1, rch.TextLength()); c > 0;
         c = rch.Find(prefix, c + 1, rch.TextLength())) {
        const qsizetype cr = nextCr.from(c);
        const qsizetype space = nextSpace.from(c);
        // Without a line break after it, the link takes the rest of the notes, spaces and all.
        qsizetype end = rch.TextLength();
        if (cr >= 0)
            end = space >= 0 && space < cr ? space : cr;
        // The link text is cut from the notes at c, so the search for it from c lands at c.
        painter.paint(c, end);
        last = c;
    }
    // The caret goes after the first letter of the last link; where it stood before that only
    // mattered until the next search selected its hit.
    if (last >= 0)
        rch.setSelStart(last + 1);
}

void runStartupLinkPass(RichTextBox &rch)
{
    FormatMailAddress(rch);
    for (QStringView prefix : startupLinkOrder)
        FormatHyperlinks(rch, prefix.toString());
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
