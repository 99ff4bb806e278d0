/*
 * Starts the program. It sets up the Qt application and builds one Qt-backed object for each
 * platform service. It hands those services and the data folder to the main form, then runs the
 * event loop once the form has loaded.
 */
#include "app/data_folder.h"
#include "app/main_window.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/common_dialog.h"
#include "platform/end_request.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/running_copy.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/tray.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Penmarl"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.penmarl.Penmarl"));
    // Closing the last window does not end the event loop, so app.exec returns only when the
    // program quits some other way.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString dataFolder = locateDataFolder(QApplication::applicationDirPath());
    QtMessageBox messageBox;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtShell shell;
    QtScreen screen;
    QtClock clock;
    QtTray tray;
    QtPrinterService printer;
    LocalRunningCopy runningCopy(dataFolder);
    // The services are passed by address and live on main's stack. They are declared before form,
    // so they are destroyed after it and outlive every use the form makes of them.
    const Services services{&messageBox, &dialogs, &clipboard, &shell, &tray, &screen, &clock, &runningCopy, &printer};
    Form1 form(services, dataFolder);
    // If loading answers false, the program ends with status 0 before any window shows and before
    // the end signals are watched.
    if (!form.Form_Load())
        return 0;
    // From here on a shutdown or a terminal's end saves the notes instead of losing them.
    EndRequestWatcher endRequests;
    QObject::connect(&endRequests, &EndRequestWatcher::endRequested, &form, &Form1::endAsTheSystemAsks);
    form.show();
    return app.exec();
}
