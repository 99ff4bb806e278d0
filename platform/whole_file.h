#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, all of them or nothing: a new file beside the old one,
// written whole and flushed to disk, then renamed over it. On failure the old file stays as it
// was and error (when given) says why.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
