#include "commands/format_commands.h"

#include "platform/common_dialog.h"
#include "platform/rich_text_box.h"

#include <cmath>

namespace commands {

namespace {

// The dialog commands' error trap: whatever fails inside `steps` (a Cancel made a failure by
// CancelError, a value that cannot be applied, an exception) ends them quietly, and the control
// gets the focus back either way. Returns what the steps returned, false on a failure.
template<typename Steps>
bool trapped(RichTextBox &rch, Steps steps)
{
    bool applied = false;
    try {
        applied = steps();
    } catch (...) {
        applied = false;
    }
    rch.SetFocus();
    return applied;
}

// The control ignores a face it cannot name and a size that is not a size; the command treats
// both as a failure, so that the marker is not set for what was not applied.
bool isFontSize(float points)
{
    return std::isfinite(points) && points > 0;
}

// The colour dialog, then the chosen colour given to the control through `apply`.
bool applyChosenColor(RichTextBox &rch, CommonDialog &dialog, void (RichTextBox::*apply)(qint32))
{
    dialog.CancelError = true;
    return trapped(rch, [&] {
        if (!dialog.ShowColor())
            return false;
        (rch.*apply)(dialog.Color);
        return true;
    });
}

} // namespace

bool SetPresetColor(RichTextBox &rch, qint32 color)
{
    rch.setSelColor(color);
    return true;
}

bool Foreground(RichTextBox &rch, CommonDialog &dialog)
{
    return applyChosenColor(rch, dialog, &RichTextBox::setSelColor);
}

bool Background(RichTextBox &rch, CommonDialog &dialog)
{
    return applyChosenColor(rch, dialog, &RichTextBox::setBackColor);
}

bool Font(RichTextBox &rch, CommonDialog &dialog)
{
    // Screen fonts (1) with the effects (0x100).
    constexpr int ScreenFontsWithEffects = 257;

    dialog.CancelError = true;
    return trapped(rch, [&] {
        dialog.Flags = ScreenFontsWithEffects;
        if (!dialog.ShowFont())
            return false;
        if (dialog.FontName.isEmpty())
            return false;
        rch.setSelFontName(dialog.FontName);
        if (!isFontSize(dialog.FontSize))
            return false;
        rch.setSelFontSize(dialog.FontSize);
        rch.setSelBold(dialog.FontBold);
        rch.setSelItalic(dialog.FontItalic);
        rch.setSelUnderline(dialog.FontUnderline);
        rch.setSelStrikeThru(dialog.FontStrikethru);
        return true;
    });
}

bool SetStyle(RichTextBox &rch, const StyleRow &style)
{
    rch.setSelBold(style.bold);
    rch.setSelItalic(style.italic);
    rch.setSelStrikeThru(style.strikeThru);
    rch.setSelUnderline(style.underline);
    return true;
}

bool Bullets(RichTextBox &rch, bool &checked)
{
    const bool on = !checked;
    rch.setSelBullet(on);
    checked = on;
    return true;
}

} // namespace commands
