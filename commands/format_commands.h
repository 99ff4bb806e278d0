#pragma once

#include <QtGlobal>

#include <array>

class CommonDialog;
class RichTextBox;

// The formatting commands of the Text, Color and Style menus. Each returns whether it changed
// the notes, that is whether the caller must set the modified marker.
namespace commands {

// One item of the Color menu: its name, its caption and the colour it gives the selection.
struct PresetColor
{
    const char *item;
    const char *caption;
    qint32 color; // 0x00BBGGRR
};

// In the order of the Color menu. Blue, green and cyan are the 192-level shades; yellow is a
// dark golden one.
inline constexpr std::array<PresetColor, 10> PresetColors{{
    {"RedMNU", "&Red", 0x0000FF},
    {"BlueMNU", "&Blue", 0xC00000},
    {"GreenMNU", "&Green", 0x00C000},
    {"BlackMNU", "&Black", 0x000000},
    {"CyanMNU", "&Cyan", 0xC0C000},
    {"YellowMNU", "&Yellow", 0x0BCCEF},
    {"OrangeMNU", "&Orange", 0x0687F4},
    {"PurpleMNU", "&Purple", 0x800080},
    {"GrayMNU", "Gr&ay", 0x808080},
    {"PinkMNU", "P&ink", 0xFF80FF},
}};

// One item of the Style menu: the four styles it sets, all of them, so styles never combine.
struct StyleRow
{
    const char *item;
    const char *caption;
    bool bold;
    bool italic;
    bool strikeThru;
    bool underline;
};

// In the order of the Style menu.
inline constexpr std::array<StyleRow, 5> Styles{{
    {"NormalMNU", "&Normal", false, false, false, false},
    {"BoldMNU", "&Bold", true, false, false, false},
    {"ItalicMNU", "&Italic", false, true, false, false},
    {"StrikethruMNU", "&Strikethru", false, false, true, false},
    {"UnderlineMNU", "&Underline", false, false, false, true},
}};

// Gives the selection (or the text typed next) the colour. Always true.
bool SetPresetColor(RichTextBox &rch, qint32 color);

// The colour dialog of the shared dialog; OK gives the chosen colour to the selection
// (Foreground) or to the whole control's background (Background). Cancel or any failure
// changes nothing further and is not reported. The control gets the focus back in every case.
// True only when the colour was applied.
bool Foreground(RichTextBox &rch, CommonDialog &dialog);
bool Background(RichTextBox &rch, CommonDialog &dialog);

// The font dialog of the shared dialog, offered what the dialog kept from its last use, not
// the selection's font. OK gives the selection the chosen face, size and four styles; the
// dialog's colour is never read. Cancel or any failure ends it there, keeping what was already
// applied. The control gets the focus back in every case. True only when all six were applied.
bool Font(RichTextBox &rch, CommonDialog &dialog);

// Sets the row's four styles on the selection (or the text typed next). Always true.
bool SetStyle(RichTextBox &rch, const StyleRow &style);

// Turns bullets on for the paragraphs the selection touches when checked is false, off when
// it is true, and flips checked. checked is the Bullets item's check mark as it was before the
// command (a checkable QAction has already flipped its own by the time it is triggered).
// Always true.
bool Bullets(RichTextBox &rch, bool &checked);

} // namespace commands
