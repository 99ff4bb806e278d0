/*
 * Builds the RTF font and colour tables. face() and color() give out a number the first time a
 * value is seen and return the same number for it after that, using a hash. write() then puts each
 * table into a Sink in number order. Font numbers start at 0 with the constructor's face, while
 * colour numbers start at 1, behind the empty automatic entry.
 */
#include "platform/rtf/rtf_writer_tables.h"

#include "platform/rtf/rtf_writer_sink.h"

#include <QStringView>

namespace rtf::detail {

namespace {

// A semicolon ends a face name in the table, so one inside the name goes as a hex escape.
void writeFaceName(Sink &out, QStringView name)
{
    // For example, "a;b" is written as "a", then \'3b, then "b".
    for (qsizetype semicolon; (semicolon = name.indexOf(u';')) >= 0;) {
        out.text(name.left(semicolon));
        out.hexByte(';');
        name = name.mid(semicolon + 1);
    }
    out.text(name);
}

} // namespace

FontTable::FontTable(const QString &defaultFace)
{
    face(defaultFace);
}

int FontTable::face(const QString &name)
{
    const auto found = m_numbers.constFind(name);
    if (found != m_numbers.cend())
        return *found;
    // The number is taken before the append, so the constructor's face gets 0.
    const int number = int(m_faces.size());
    m_faces.append(name);
    m_numbers.insert(name, number);
    return number;
}

int FontTable::symbol()
{
    if (m_symbol < 0) {
        // The symbol slot holds an empty name and never enters m_numbers, so face(QString()) still
        // gets a number of its own.
        m_symbol = int(m_faces.size());
        m_faces.append(QString());
    }
    return m_symbol;
}

void FontTable::write(Sink &out) const
{
    out.openGroup();
    out.word("\\fonttbl");
    for (int number = 0; number < m_faces.size(); ++number) {
        out.openGroup();
        out.word("\\f", number);
        out.word("\\fnil");
        if (number == m_symbol) {
            out.word("\\fcharset", 2);
            out.text(u"Symbol;");
        } else {
            out.word("\\fcharset", 0);
            writeFaceName(out, m_faces.at(number));
            out.text(u";");
        }
        out.closeGroup();
    }
    out.closeGroup();
}

int ColorTable::color(QRgb rgb)
{
    // Alpha is dropped, so two colours that differ only in alpha share one entry.
    rgb &= RGB_MASK;
    const auto found = m_numbers.constFind(rgb);
    if (found != m_numbers.cend())
        return *found;
    m_colors.append(rgb);
    // The number is taken after the append, so the first colour is 1, matching its place behind
    // the leading ";" that write() emits.
    const int number = int(m_colors.size());
    m_numbers.insert(rgb, number);
    return number;
}

void ColorTable::write(Sink &out) const
{
    out.openGroup();
    out.word("\\colortbl");
    // The delimit() call gives "{\colortbl ;".
    out.delimit();
    out.text(u";");
    for (const QRgb rgb : m_colors) {
        out.word("\\red", qRed(rgb));
        out.word("\\green", qGreen(rgb));
        out.word("\\blue", qBlue(rgb));
        out.text(u";");
    }
    out.closeGroup();
}

} // namespace rtf::detail
