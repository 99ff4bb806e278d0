/*
 * Connects the desktop's Qt colour and font dialogs to a dialog object that is driven through
 * properties. QtDialogs converts between the program's 0x00BBGGRR colours or FontChoice values and
 * Qt's own types, and answers nothing on Cancel. CommonDialog passes its current properties in as
 * the starting choice, and on an answer copies the result back into them.
 */
#include "platform/common_dialog.h"

#include "platform/bgr_color.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

std::optional<qint32> QtDialogs::pickColor(qint32 initial, int flags)
{
    Q_UNUSED(flags);
    // QColorDialog gives an invalid colour on Cancel.
    const QColor chosen = QColorDialog::getColor(fromBgr(initial), QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return toBgr(chosen);
}

std::optional<FontChoice> QtDialogs::pickFont(const FontChoice &initial, int flags)
{
    Q_UNUSED(flags); // QFontDialog always lists the screen fonts and offers the effects.
    QFont font;
    // An empty name or a size of zero leaves Qt's default face or size in place.
    if (!initial.name.isEmpty())
        font.setFamilies({initial.name});
    if (initial.size > 0)
        font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikethru);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (!ok)
        return std::nullopt;
    FontChoice choice;
    // Takes the first of the chosen families, or the single family name when that list is empty.
    choice.name = chosen.families().value(0, chosen.family());
    choice.size = float(chosen.pointSizeF());
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    choice.underline = chosen.underline();
    choice.strikethru = chosen.strikeOut();
    return choice;
}

CommonDialog::CommonDialog(DialogService &dialogs)
    : m_dialogs(dialogs)
{
}

bool CommonDialog::ShowColor()
{
    const std::optional<qint32> chosen = m_dialogs.pickColor(Color, Flags);
    if (!chosen)
        return !CancelError;
    Color = *chosen;
    return true;
}

bool CommonDialog::ShowFont()
{
    // The current properties become the starting state, so each use opens where the previous
    // answer left off.
    const FontChoice initial{FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru};
    const std::optional<FontChoice> chosen = m_dialogs.pickFont(initial, Flags);
    if (!chosen)
        return !CancelError;
    FontName = chosen->name;
    FontSize = chosen->size;
    FontBold = chosen->bold;
    FontItalic = chosen->italic;
    FontUnderline = chosen->underline;
    FontStrikethru = chosen->strikethru;
    return true;
}
