#include "app/main_window.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtMessageBox messageBox;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtShell shell;
    QtScreen screen;
    QtClock clock;
    Services services{&messageBox, &dialogs, &clipboard, &shell, nullptr, &screen, &clock};
    Form1 form(services, QApplication::applicationDirPath());
    form.show();
    return app.exec();
}
