#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

// The notes break lines with CR LF; other programs here expect the desktop's own line break.
void QtClipboard::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QGuiApplication::clipboard()->setText(plain);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}
