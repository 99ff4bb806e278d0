#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGui/qrgb.h>

namespace rtf::detail {

class Sink;

// The font table: faces get their numbers in the order they are first used, the document's
// default face first, so that \deff0 names it.
class FontTable
{
public:
    explicit FontTable(const QString &defaultFace);

    int face(const QString &name);
    // The Symbol font with its own character set, for bullets; added on first use.
    int symbol();
    void write(Sink &out) const;

private:
    QHash<QString, int> m_numbers;
    QList<QString> m_faces;
    int m_symbol = -1;
};

// The colour table: entry 0 is the automatic colour, the others are added on first use.
class ColorTable
{
public:
    int color(QRgb rgb);
    void write(Sink &out) const;

private:
    QHash<QRgb, int> m_numbers;
    QList<QRgb> m_colors;
};

} // namespace rtf::detail
