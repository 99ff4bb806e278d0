#pragma once

#include <QString>

#include <string_view>

class QTextListFormat;

namespace rtf::detail {

class Sink;

// How a list of the document is written the way the rich edit control writes lists: a bullet
// from the Symbol font, or a number of one of the kinds RTF knows, with its prefix and suffix.
struct ListStyle
{
    int level = 0; // 0 for the outermost list
    bool bullet = true;
    uchar bulletByte = 0xB7;         // in the Symbol font
    std::string_view numbering;      // "\\pndec", "\\pnlcltr", ...
    QString prefix;
    QString suffix;
};

ListStyle listStyleOf(const QTextListFormat &format);

// The marker of the paragraph that is item number (from 1) of its list:
// {\pntext\f<symbol>\'B7\tab} or {\pntext 1.\tab}.
void writeItemText(Sink &out, const ListStyle &style, int number, int symbolFont);
// What makes a paragraph a list item, for the first paragraph of a run of items:
// {\*\pn\pnlvlblt\pnf<symbol>\pnindent0{\pntxtb\'B7}} or {\*\pn\pnlvlbody...\pnstartN\pndec...}.
// A nested list says its level with \ilvl, as Word does in the same place.
void writeListGroup(Sink &out, const ListStyle &style, int number, int symbolFont);

} // namespace rtf::detail
