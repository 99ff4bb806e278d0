/*
 * Picks the folder for the notes and settings files: the program's folder if either file is there,
 * else a per-user data folder.
 */
#include "app/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString locateDataFolder(const QString &programFolder)
{
    const QDir program(programFolder);
    for (const char *name : {"Penmarl!.rtf", "Penmarl!.ini"}) {
        if (QFileInfo(program.filePath(QLatin1String(name))).isFile())
            return program.absolutePath();
    }
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("Penmarl"));
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(folder);
    return folder;
}
