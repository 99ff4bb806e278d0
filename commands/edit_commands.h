#pragma once

#include <QString>

class ClipboardService;
class MessageBoxService;
class RichTextBox;

// The commands of the Edit menu. Each returns whether it changed the notes, that is whether
// the caller must set the modified marker; none of them touches the caption itself.
namespace commands {

// Clears the clipboard, then puts the selected text on it as plain text. With nothing
// selected the clipboard ends up holding "", so its former content is gone.
void Copy(RichTextBox &rch, ClipboardService &clipboard);

// Copy, then removes the selection. Always true, even with nothing selected.
bool Cut(RichTextBox &rch, ClipboardService &clipboard);

// Replaces the selection (or inserts at the caret) with the clipboard's plain text, which
// takes the format found at the caret. A clipboard without text removes the selection.
// Always true.
bool Paste(RichTextBox &rch, const ClipboardService &clipboard);

// Removes the selection; with nothing selected tells the user so and changes nothing.
// The clipboard is never touched.
bool Delete(RichTextBox &rch, MessageBoxService &box);

// Selects the whole text. Changes nothing.
void SelectAll(RichTextBox &rch);

// Asks for confirmation, stores the button's code in confirmationAnswer as decimal text, and
// clears the clipboard only on Yes.
void ClearClipboard(ClipboardService &clipboard, MessageBoxService &box, QString &confirmationAnswer);

// Asks for confirmation, stores the button's code in confirmationAnswer as decimal text, and
// only on Yes empties the notes (text and formatting) and gives the control the focus.
bool ClearNotes(RichTextBox &rch, MessageBoxService &box, QString &confirmationAnswer);

} // namespace commands
