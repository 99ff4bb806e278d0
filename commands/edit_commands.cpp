/*
 * Editing commands on a RichTextBox: copy, cut, paste, delete, select all, and clearing the
 * clipboard or the notes. Each command receives the services it uses as parameters. The two
 * clearing commands first ask a yes/no question whose default button is No, and they leave the
 * answer in a string held by the caller.
 */
#include "commands/edit_commands.h"

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/rich_text_box.h"

namespace commands {

namespace {

constexpr int ConfirmationStyle
    = MessageBoxService::YesNo | MessageBoxService::IconQuestion | MessageBoxService::DefaultButton2;

// The answer goes through the shared field and is read back from it, so that the field always
// holds the latest confirmation, whoever asked it.
bool confirmed(MessageBoxService &box, const QString &title, QString &confirmationAnswer)
{
    // The numeric answer is stored as a decimal string and then parsed back; only a value equal to
    // IdYes counts as yes.
    confirmationAnswer = QString::number(box.show(QStringLiteral("Are you sure?"), ConfirmationStyle, title));
    return confirmationAnswer.toInt() == MessageBoxService::IdYes;
}

} // namespace

void Copy(RichTextBox &rch, ClipboardService &clipboard)
{
    clipboard.clear();
    clipboard.setText(rch.SelText());
}

bool Cut(RichTextBox &rch, ClipboardService &clipboard)
{
    // Cut returns true even with nothing selected, unlike Delete, which refuses an empty
    // selection.
    Copy(rch, clipboard);
    rch.setSelText(QString());
    return true;
}

bool Paste(RichTextBox &rch, const ClipboardService &clipboard)
{
    rch.setSelText(clipboard.text());
    return true;
}

bool Delete(RichTextBox &rch, MessageBoxService &box)
{
    // With an empty selection, Delete shows an information box and returns false without touching
    // the text.
    if (rch.SelText().isEmpty()) {
        box.show(QStringLiteral("You must select some text to delete"), MessageBoxService::IconInformation,
                 QStringLiteral("No text selected"));
        return false;
    }
    rch.setSelText(QString());
    return true;
}

void SelectAll(RichTextBox &rch)
{
    rch.setSelStart(0);
    rch.setSelLength(rch.TextLength());
}

void ClearClipboard(ClipboardService &clipboard, MessageBoxService &box, QString &confirmationAnswer)
{
    if (confirmed(box, QStringLiteral("Clear clipboard"), confirmationAnswer))
        clipboard.clear();
}

bool ClearNotes(RichTextBox &rch, MessageBoxService &box, QString &confirmationAnswer)
{
    if (!confirmed(box, QStringLiteral("Clear text"), confirmationAnswer))
        return false;
    rch.setText(QString());
    rch.SetFocus();
    return true;
}

} // namespace commands
