/*
 * Chooses what the desktop opens for a clicked word, if anything.
 */
#include "links/link_opening.h"

#include "links/link_rules.h"
#include "platform/shell.h"

namespace {

constexpr int kShowNormal = 1;

} // namespace

void openLink(ShellService &shell, const QString &currentLink)
{
    QString target;
    // Checked before '@', so a prefixed link holding an '@' opens as it stands.
    if (isPrefixedLink(currentLink))
        target = currentLink;
    else if (currentLink.contains(u'@'))
        target = QStringLiteral("mailto:") + currentLink;
    else
        return;
    shell.execute(QStringLiteral("Open"), target, QStringLiteral(""), QString(), kShowNormal);
}
