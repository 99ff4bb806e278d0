/*
 * Test doubles for the platform services: the scripted message box and dialogs answer from queues
 * a test fills beforehand and record each call, the shell records calls without running anything,
 * and the tray tracks whether its icon is shown. An empty answer queue falls back to a default
 * answer.
 */
#include "tests/support/doubles.h"

int ScriptedMessageBox::defaultButton(int style)
{
    const int buttons = style & 0xF;
    // With YesNoCancel and which 1 the answer is IdNo; a which of 3 is clamped to the last button.
    const int which = (style & 0x300) >> 8; // 0 first, 1 second, 2 third
    switch (buttons) {
    case YesNoCancel: {
        const int order[] = {IdYes, IdNo, IdCancel};
        return order[qMin(which, 2)];
    }
    case YesNo: {
        const int order[] = {IdYes, IdNo};
        return order[qMin(which, 1)];
    }
    default:
        // Any other button set answers IdOk.
        return IdOk;
    }
}

int ScriptedMessageBox::show(const QString &text, int style, const QString &title)
{
    asked.append({text, style, title});
    // Scripted answers are used in the order they were queued.
    return answers.isEmpty() ? defaultButton(style) : answers.dequeue();
}

std::optional<qint32> ScriptedDialogs::pickColor(qint32 initial, int flags)
{
    colorOffered.append(initial);
    flagsSeen.append(flags);
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

std::optional<FontChoice> ScriptedDialogs::pickFont(const FontChoice &initial, int flags)
{
    fontOffered.append(initial);
    flagsSeen.append(flags);
    return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.dequeue();
}

void RecordingShell::execute(const QString &verb, const QString &file, const QString &parameters,
                             const QString &directory, int showCommand)
{
    calls.append({verb, file, parameters, directory, showCommand});
}

bool RecordingTray::add(const QIcon &newIcon, const QString &newTip)
{
    // adds counts each attempt, even one that fails because no tray is available.
    ++adds;
    if (!available)
        return false;
    present = true;
    icon = newIcon;
    tip = newTip;
    return true;
}

void RecordingTray::remove()
{
    ++removes;
    present = false;
}
