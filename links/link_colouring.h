#pragma once

#include <QString>

class RichTextBox;

// Colours and underlines every link in the notes that starts with prefix, found by the control's
// search (ignoring case, also inside a word, never at the very first character). A link ends
// before the first space or line break after it; on the last line, where no line break follows,
// it runs to the end of the notes. Moves the selection; sets no modified marker.
void FormatHyperlinks(RichTextBox &rch, const QString &prefix);

// The colouring of freshly loaded notes: mail addresses first, then each link prefix in the
// start-up order, leaving the selection where those calls one after the other would. Adds no
// step to the undo history and clears what it held, as loading does. Leaves placing the caret
// to the caller.
void runStartupLinkPass(RichTextBox &rch);

// For the control's KeyUp: after a space (32) or Enter (13) colours and underlines the word just
// finished when it is a link, reading back only over that word. The caret stays where it was.
void colorTypedLink(RichTextBox &rch, int keyCode);
