#include "platform/whole_file.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so that a write cut short (no room, a file size limit) shows in its count:
    // a buffered write reports everything written and the shortfall can go unnoticed.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 written = 0;
    while (ok && written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        ok = n > 0;
        written += qMax<qint64>(n, 0);
    }
    if (ok && file.commit())
        return true;
    if (error)
        *error = file.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written whole")
                                                      : file.errorString();
    file.cancelWriting();
    return false;
}
