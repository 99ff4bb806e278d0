/*
 * Puts the clock's time or date text in place of the selection, followed by two spaces written as
 * a second edit.
 */
#include "commands/insert_commands.h"

#include "platform/clock.h"
#include "platform/rich_text_box.h"

namespace commands {

namespace {

bool insertWithSeparator(RichTextBox &rch, const QString &value)
{
    rch.setSelText(value);
    // Written after the value, so the spaces land past it.
    rch.setSelText(QStringLiteral("  "));
    return true;
}

} // namespace

bool InsertTime(RichTextBox &rch, const ClockService &clock)
{
    return insertWithSeparator(rch, clock.timeText());
}

bool InsertDate(RichTextBox &rch, const ClockService &clock)
{
    return insertWithSeparator(rch, clock.dateText());
}

} // namespace commands
