#include "links/link_rules.h"

#include "platform/rich_text_box.h"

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
