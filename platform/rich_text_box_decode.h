#pragma once

#include <QByteArrayView>
#include <QString>

// The text of a file that is not rich text: UTF-16 when it starts with a byte order mark, UTF-8
// when the bytes are valid UTF-8, otherwise Windows-1252 (which accepts any bytes).
QString decodePlainText(QByteArrayView bytes);
