#pragma once

class ClockService;
class RichTextBox;

// The commands of the Insert menu: the clock's text at the caret (replacing the selection),
// then two spaces as a second, separate edit. The text takes the format found at the caret;
// the caret ends after the spaces. Always true: the caller sets the modified marker.
namespace commands {

bool InsertTime(RichTextBox &rch, const ClockService &clock);
bool InsertDate(RichTextBox &rch, const ClockService &clock);

} // namespace commands
