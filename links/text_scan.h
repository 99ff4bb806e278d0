#pragma once

#include <QString>
#include <QStringView>

class RichTextBox;

// Reading the notes one character at a time, through the control's own character access, so
// that looking at one word never builds the whole text.

// The index of the first character at or after from that is one of chars; -1 when none is.
qsizetype firstOf(const RichTextBox &box, qsizetype from, QStringView chars);
// The index of the last character in downTo..from that is one of chars; -1 when none is.
qsizetype lastOf(const RichTextBox &box, qsizetype from, qsizetype downTo, QStringView chars);
// The index of the first character at or after from that is not an ASCII letter; the text's
// length when there is none.
qsizetype firstNonLetter(const RichTextBox &box, qsizetype from);

// firstOf for positions that never decrease, as in a pass through the notes: each character is
// read at most once over the whole pass, so a pass stays linear even when the character is rare.
class ForwardSearch
{
public:
    ForwardSearch(const RichTextBox &box, QStringView chars);
    qsizetype from(qsizetype pos);

private:
    const RichTextBox &m_box;
    QStringView m_chars;
    qsizetype m_pos = -1;
    qsizetype m_found = -1;
};
