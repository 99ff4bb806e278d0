#pragma once

#include <QString>

class QWidget;

// A modal message box described the way the program asks for it: the text, a style value that
// sums the buttons (0 OK, 3 Yes/No/Cancel, 4 Yes/No), the icon (0x10 stop, 0x20 question,
// 0x30 warning, 0x40 information) and the default button (0x100 second, 0x200 third), and a title.
class MessageBoxService
{
public:
    enum Button { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
    enum Style {
        OkOnly = 0,
        YesNoCancel = 3,
        YesNo = 4,
        IconStop = 0x10,
        IconQuestion = 0x20,
        IconExclamation = 0x30,
        IconInformation = 0x40,
        DefaultButton2 = 0x100,
        DefaultButton3 = 0x200,
    };

    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the code of the pressed button; Esc or the close box
    // answer Cancel where there is one, else the only or last button.
    virtual int show(const QString &text, int style, const QString &title) = 0;
};

// The real message box, over QMessageBox, owned by the active window of the moment.
class QtMessageBox : public MessageBoxService
{
public:
    int show(const QString &text, int style, const QString &title) override;
};
