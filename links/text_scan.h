#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class RichTextBox;

// Reading the notes one character at a time, through the control's own character access, so
// that looking at one word never builds the whole text.

// The index of the first character at or after from that is one of chars; -1 when none is.
qsizetype firstOf(const RichTextBox &box, qsizetype from, QStringView chars);
// The index of the last character in downTo..from that is one of chars; -1 when none is.
qsizetype lastOf(const RichTextBox &box, qsizetype from, qsizetype downTo, QStringView chars);

// The same over text already at hand, for passes through the whole notes.
qsizetype firstOf(QStringView text, qsizetype from, QStringView chars);
qsizetype lastOf(QStringView text, qsizetype from, qsizetype downTo, QStringView chars);
// The index of the first character at or after from that is not an ASCII letter; the text's
// length when there is none.
qsizetype firstNonLetter(QStringView text, qsizetype from);

// firstOf for positions that never decrease, as in a pass through the notes: each character is
// read at most once over the whole pass, so a pass stays linear even when the character is rare.
class ForwardSearch
{
public:
    ForwardSearch(QStringView text, QStringView chars);
    qsizetype from(qsizetype pos);

private:
    QStringView m_text;
    QStringView m_chars;
    qsizetype m_pos = -1;
    qsizetype m_found = -1;
};

// Where each of words occurs in text at or after from, ignoring case exactly as the control's
// Find does: for each word, in the order given, its positions in ascending order, overlapping
// ones too. What a run of Finds from one hit to the next would find, in one reading of the text.
std::vector<std::vector<qsizetype>> findAllIgnoringCase(QStringView text, const std::vector<QStringView> &words,
                                                        qsizetype from);
