#include "app/leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// QSaveFile takes its new file's name from QTemporaryFile: the file's own name followed by
// ".XXXXXX", each X replaced by one of the letters A-Z and a-z.
QRegularExpression leftoverName(const QString &fileName)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(fileName) + QStringLiteral("\\.[A-Za-z]{6}")));
}

} // namespace

QStringList removeSaveLeftovers(const QStringList &filePaths)
{
    QStringList removed;
    for (const QString &path : filePaths) {
        const QFileInfo file(path);
        const QDir folder = file.dir();
        const QRegularExpression pattern = leftoverName(file.fileName());
        const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!pattern.match(name).hasMatch())
                continue;
            // A link could lead anywhere, a folder could hold anything: only plain files are
            // what a save leaves.
            const QFileInfo candidate(folder.filePath(name));
            if (candidate.isSymLink() || !candidate.isFile())
                continue;
            if (QFile::remove(candidate.filePath()))
                removed << candidate.filePath();
        }
    }
    return removed;
}
