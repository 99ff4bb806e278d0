#include "platform/rtf/rtf_writer.h"

#include <QTextDocument>

namespace rtf {

QByteArray write(const QTextDocument &doc)
{
    Q_UNUSED(doc);
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil MS Sans Serif;}}\r\n}");
}

} // namespace rtf
