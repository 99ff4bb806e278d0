#pragma once

#include "platform/clock.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/tray.h"

#include <QIcon>
#include <QList>
#include <QQueue>
#include <QString>

#include <optional>

// Answers message boxes from a script and records what was asked. With nothing scripted it
// answers the default button of the style, as Enter would.
class ScriptedMessageBox : public MessageBoxService
{
public:
    struct Asked
    {
        QString text;
        int style = 0;
        QString title;
    };

    int show(const QString &text, int style, const QString &title) override;
    static int defaultButton(int style);

    QQueue<int> answers;
    QList<Asked> asked;
};

// Answers the colour and font dialogs from a script (an empty answer is Cancel) and records
// what each was offered.
class ScriptedDialogs : public DialogService
{
public:
    std::optional<qint32> pickColor(qint32 initial, int flags) override;
    std::optional<FontChoice> pickFont(const FontChoice &initial, int flags) override;

    QQueue<std::optional<qint32>> colorAnswers;
    QQueue<std::optional<FontChoice>> fontAnswers;
    QList<qint32> colorOffered;
    QList<FontChoice> fontOffered;
    QList<int> flagsSeen;
};

class RecordingShell : public ShellService
{
public:
    struct Call
    {
        QString verb, file, parameters, directory;
        int showCommand = 0;
    };
    void execute(const QString &verb, const QString &file, const QString &parameters,
                 const QString &directory, int showCommand) override;
    QList<Call> calls;
};

// A tray that records the icon's life and can send mouse codes as the desktop would.
class RecordingTray : public TrayService
{
    Q_OBJECT
public:
    using TrayService::TrayService;
    bool add(const QIcon &icon, const QString &tip) override;
    void remove() override;
    bool isPresent() const override { return present; }
    bool isAvailable() const override { return available; }
    void send(int code) { emit mouseMessage(code); }

    bool available = true;
    bool present = false;
    QString tip;
    QIcon icon;
    int adds = 0;
    int removes = 0;
};

class FixedClock : public ClockService
{
public:
    QString timeText() const override { return time; }
    QString dateText() const override { return date; }
    QString time = QStringLiteral("12:34:56");
    QString date = QStringLiteral("12/12/2026");
};
