#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// The whole document as RTF in the shape the Windows rich edit control writes: 7-bit ASCII,
// code page 1252 characters as \'xx, everything else as \uN?. No trailing line break.
QByteArray write(const QTextDocument &doc);

} // namespace rtf
