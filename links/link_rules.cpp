#include "links/link_rules.h"

#include "platform/bgr_color.h"
#include "platform/rich_text_box.h"

#include <QTextCharFormat>

#include <algorithm>

bool isPrefixedLink(const QString &word)
{
    return std::any_of(linkPrefixes.begin(), linkPrefixes.end(),
        [&word](QStringView prefix) { return word.startsWith(prefix, Qt::CaseSensitive); });
}

bool isLink(const QString &word)
{
    return isPrefixedLink(word) || word.contains(u'@');
}

void formatSelectionAsLink(RichTextBox &box)
{
    box.setSelColor(linkColor);
    box.setSelUnderline(true);
}

QTextCharFormat linkCharFormat()
{
    // As the control's own colour and underline set them, so that both ways give one format.
    QTextCharFormat format;
    format.setForeground(fromBgr(linkColor));
    format.setFontUnderline(true);
    return format;
}
