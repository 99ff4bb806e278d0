/*
 * Builds the window icon and the link cursor from bundled images; the cursor's hot spot sits 13
 * pixels right and 5 down.
 */
#include "about/program_resources.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/penmarl-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/penmarl-32.png"), QSize(32, 32));
    return icon;
}

QCursor linkPointer()
{
    return QCursor(QPixmap(QStringLiteral(":/link_pointer.png")), 13, 5);
}
