#pragma once

#include "app/main_window.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "tests/support/doubles.h"

#include <QTemporaryDir>

#include <memory>

// A main window over the test doubles, in a fresh temporary data folder.
struct FormFixture
{
    FormFixture();
    // Creates the window over the temporary folder (or the given one); with load, also runs
    // start-up as the program does.
    Form1 &create(bool load = true, const QString &folder = QString());
    QString path(const QString &name) const { return dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    QTemporaryDir dir;
    ScriptedMessageBox messageBox;
    ScriptedDialogs dialogs;
    QtClipboard clipboard;
    RecordingShell shell;
    RecordingTray tray;
    QtScreen screen;
    FixedClock clock;
    std::unique_ptr<Form1> form;
};
