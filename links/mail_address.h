#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class LinkPainter;
class RichTextBox;

// Colours and underlines every mail address in the notes, found from its "@" (never one at the
// very first character): back to the start of its word, on to the first character that is not
// an ASCII letter after its first dot (or to the end of the notes when no dot follows), less
// any angle brackets. Moves the selection; sets no modified marker. The result is always
// empty: no caller uses it.
QString FormatMailAddress(RichTextBox &box);

// FormatMailAddress over text, the control's Text, given where its search finds "@" (ascending):
// paints each address and returns where the caret is left, or -1 when there was no "@".
qsizetype paintMailAddresses(QStringView text, const std::vector<qsizetype> &ats, LinkPainter &painter);
