#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

void QtShell::execute(const QString &verb, const QString &file, const QString &parameters,
                      const QString &directory, int showCommand)
{
    Q_UNUSED(verb);
    Q_UNUSED(parameters);
    Q_UNUSED(directory);
    Q_UNUSED(showCommand);
    // The desktop takes a bare "www.x" for a file name; it is a web address.
    const QString address = file.startsWith(QLatin1String("www.")) ? QLatin1String("http://") + file : file;
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
