#pragma once

#include <QByteArray>
#include <QString>

namespace bench {

// A notes file as the Windows rich edit control writes one, and what a reader should make of it.
struct GeneratedNotes
{
    QByteArray rtf;
    // The text a reader should find: paragraphs joined by '\n', bullets without their markers.
    QString plainText;
    // How many coloured, underlined links the file holds.
    qsizetype links = 0;
};

// The seed of every generated file unless a caller asks for another one.
inline constexpr quint64 kDefaultNotesSeed = 2000;

// Notes of about sizeBytes bytes (within one word or link of it, and never less than the header
// and the closing brace): prose, notes lines, bullet lists, bold, italic, coloured and font runs,
// one link per some 200 bytes with every prefix the program colours, code page 1252 letters as
// \'xx and Greek and CJK as \uN?. The same size and seed always give the same bytes.
GeneratedNotes generateNotes(qint64 sizeBytes, quint64 seed = kDefaultNotesSeed);

// Writes generateNotes(sizeBytes).rtf to path; on failure returns false and says why in error.
bool writeNotesFile(const QString &path, qint64 sizeBytes, QString *error);

} // namespace bench
