#pragma once

#include <QColor>

// The program's colours are numbers 0x00BBGGRR: red in the low byte, blue in the third.
inline QColor fromBgr(qint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline qint32 toBgr(const QColor &color)
{
    return qint32(color.red() | (color.green() << 8) | (color.blue() << 16));
}
