#include "about/about_command.h"

#include "about/about_box.h"
#include "about/poem_window.h"
#include "platform/shell.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

bool isPoemKey(const QString &selText)
{
    return selText == QLatin1String("Nevermore");
}

void showAbout(const QString &selectedText, QWidget *owner)
{
    // exec() deletes the window when it returns, as it closes with Qt::WA_DeleteOnClose.
    if (isPoemKey(selectedText))
        (new Form777(owner))->exec();
    else
        (new Form2(owner))->exec();
}

QString documentationAddress(const QStringList &candidates)
{
    if (candidates.isEmpty())
        return {};
    QString chosen = candidates.first();
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            chosen = candidate;
            break;
        }
    }
    return QUrl::fromLocalFile(QFileInfo(chosen).absoluteFilePath()).toString();
}

QString websiteAddress()
{
    const QString configured = QStringLiteral(PENMARL_WEBSITE);
    if (!configured.isEmpty())
        return configured;
    // The copy's own installed page first: a program installed under another prefix than the
    // configured one, or moved there with its folders, finds its page beside it.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return documentationAddress({ QDir::cleanPath(programFolder + u'/' + QStringLiteral(PENMARL_DOC_PAGE_FROM_BINDIR)),
        QStringLiteral(PENMARL_DOC_PAGE), programFolder + QStringLiteral("/doc/index.html"),
        QStringLiteral(PENMARL_SOURCE_README) });
}

void openWebsite(ShellService &shell)
{
    shell.execute(QStringLiteral("open"), websiteAddress(), QStringLiteral("1"), QStringLiteral("1"), 1);
}
