#include "platform/rtf/rtf_reader.h"

#include <QTextDocument>

namespace rtf {

ReadReport read(QByteArrayView bytes, QTextDocument *doc)
{
    ReadReport report;
    doc->clear();
    const QByteArray trimmed = bytes.toByteArray().trimmed();
    report.isRtf = trimmed.startsWith("{\\rtf");
    report.wellFormed = report.isRtf;
    return report;
}

} // namespace rtf
