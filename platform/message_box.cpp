/*
 * Shows a modal Qt message box described by one packed style number, and answers with the code of
 * the button pressed. The low four bits choose the buttons, bits 4 to 7 the icon, and bits 8 and 9
 * which button is the default. One list of choices is used both to add the buttons and to turn the
 * clicked one back into a code.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconFor(int style)
{
    // Only bits 4 to 7 count here; any value other than the four listed gives no icon.
    switch (style & 0xF0) {
    case MessageBoxService::IconStop:
        return QMessageBox::Critical;
    case MessageBoxService::IconQuestion:
        return QMessageBox::Question;
    case MessageBoxService::IconExclamation:
        return QMessageBox::Warning;
    case MessageBoxService::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMessageBox::show(const QString &text, int style, const QString &title)
{
    QMessageBox box(iconFor(style), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice
    {
        QMessageBox::StandardButton button;
        int code;
    };
    QList<Choice> choices;
    // Any button value other than YesNoCancel or YesNo, OkOnly included, gives a single OK button.
    switch (style & 0xF) {
    case YesNoCancel:
        choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
        break;
    case YesNo:
        choices = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
        break;
    default:
        choices = {{QMessageBox::Ok, IdOk}};
        break;
    }
    for (const Choice &choice : choices)
        box.addButton(choice.button);
    // The default index is clamped to the last button: a style with 0x200 on a Yes/No box asks for
    // index 2 and gets 1, No.
    const int defaultIndex = qMin(int((style & 0x300) >> 8), int(choices.size()) - 1);
    box.setDefaultButton(choices[defaultIndex].button);
    // Esc answers Cancel where there is one; in a Yes/No box Qt lets it answer No, which leaves
    // things as they are for every such question the program asks.
    if ((style & 0xF) == YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if ((style & 0xF) == OkOnly)
        box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice &choice : choices) {
        if (choice.button == clicked)
            return choice.code;
    }
    // No listed button matched, as when the box closes without a click. Yes/No/Cancel answers
    // Cancel; other boxes answer with their last button's code.
    return (style & 0xF) == YesNoCancel ? IdCancel : choices.last().code;
}
