// The Edit, Insert, Text, Color and Style menus: each item runs its command, and a command that
// changed the notes sets the modified marker.
#include "app/main_window.h"

#include "commands/edit_commands.h"
#include "commands/format_commands.h"
#include "commands/insert_commands.h"
#include "platform/rich_text_box.h"

#include <QAction>
#include <QMenu>

namespace {

// Maps a row of commands::PresetColors to the Form1 field that keeps its menu item, by position.
// The index must stay below 10, and the table's order decides which field each colour lands in:
// row 0 in RedMNU, row 9 in PinkMNU.
QAction **colorItem(Form1 &form, int index)
{
    QAction **items[] = {&form.RedMNU, &form.BlueMNU, &form.GreenMNU, &form.BlackMNU, &form.CyanMNU,
                         &form.YellowMNU, &form.OrangeMNU, &form.PurpleMNU, &form.GrayMNU, &form.PinkMNU};
    return items[index];
}

// Same mapping for commands::Styles: the index must stay below 5, from NormalMNU at 0 to
// UnderlineMNU at 4.
QAction **styleItem(Form1 &form, int index)
{
    QAction **items[] = {&form.NormalMNU, &form.BoldMNU, &form.ItalicMNU, &form.StrikethruMNU, &form.UnderlineMNU};
    return items[index];
}

} // namespace

// The menu is made with shownInMenuBar false, so it never reaches the menu bar.
void Form1::createColorMenu()
{
    ColorMNU = addMenu("ColorMNU", QStringLiteral("&Color"), false);
    for (int i = 0; i < int(commands::PresetColors.size()); ++i) {
        const commands::PresetColor &preset = commands::PresetColors[i];
        QAction *item = addItem(ColorMNU, preset.item, QString::fromLatin1(preset.caption));
        *colorItem(*this, i) = item;
        // Only the colour value is captured, so each item applies its own preset.
        connect(item, &QAction::triggered, this, [this, color = preset.color] {
            if (commands::SetPresetColor(*RichTextBox1, color))
                setModifiedMarker();
        });
    }
}

// Built like the colour menu, and it too stays out of the menu bar.
void Form1::createStyleMenu()
{
    StyleMNU = addMenu("StyleMNU", QStringLiteral("&Style"), false);
    for (int i = 0; i < int(commands::Styles.size()); ++i) {
        const commands::StyleRow &style = commands::Styles[i];
        QAction *item = addItem(StyleMNU, style.item, QString::fromLatin1(style.caption));
        *styleItem(*this, i) = item;
        // The row is captured by reference into commands::Styles, so the handler reads the table's
        // row when clicked.
        connect(item, &QAction::triggered, this, [this, &style] {
            if (commands::SetStyle(*RichTextBox1, style))
                setModifiedMarker();
        });
    }
    // The separator is appended after the last style item.
    sep5 = addSeparator(StyleMNU, "sep5");
}

// Only these items go through onClick; the colour and style items are connected directly in their
// create functions.
void Form1::connectCommandHandlers()
{
    onClick(CopyMNU, &Form1::CopyMNU_Click);
    onClick(CutMNU, &Form1::CutMNU_Click);
    onClick(PasteMNU, &Form1::PasteMNU_Click);
    onClick(DeleteMNU, &Form1::DeleteMNU_Click);
    onClick(SelectAllMNU, &Form1::SelectAllMNU_Click);
    onClick(ClearClipboardMNU, &Form1::ClearClipboardMNU_Click);
    onClick(ClearNotesMNU, &Form1::ClearNotesMNU_Click);
    onClick(TimeMNU, &Form1::TimeMNU_Click);
    onClick(DateMNU, &Form1::DateMNU_Click);
    onClick(ForegroundMNU, &Form1::ForegroundMNU_Click);
    onClick(BackgroundMNU, &Form1::BackgroundMNU_Click);
    onClick(BulletsMNU, &Form1::BulletsMNU_Click);
    onClick(FontMNU, &Form1::FontMNU_Click);
}

// The commands report whether they changed the notes; only a change sets the marker in the
// caption.
void Form1::markIf(bool changed)
{
    if (changed)
        setModifiedMarker();
}

// Copy leaves the notes as they were, so it sets no marker; SelectAll and ClearClipboard likewise.
void Form1::CopyMNU_Click()
{
    commands::Copy(*RichTextBox1, *m_services.clipboard);
}

void Form1::CutMNU_Click()
{
    markIf(commands::Cut(*RichTextBox1, *m_services.clipboard));
}

void Form1::PasteMNU_Click()
{
    markIf(commands::Paste(*RichTextBox1, *m_services.clipboard));
}

void Form1::DeleteMNU_Click()
{
    markIf(commands::Delete(*RichTextBox1, *m_services.messageBox));
}

void Form1::SelectAllMNU_Click()
{
    commands::SelectAll(*RichTextBox1);
}

void Form1::ClearClipboardMNU_Click()
{
    // The clipboard is not part of the notes, so its result is not passed to markIf.
    commands::ClearClipboard(*m_services.clipboard, *m_services.messageBox, m_confirmationAnswer);
}

void Form1::ClearNotesMNU_Click()
{
    markIf(commands::ClearNotes(*RichTextBox1, *m_services.messageBox, m_confirmationAnswer));
}

void Form1::TimeMNU_Click()
{
    markIf(commands::InsertTime(*RichTextBox1, *m_services.clock));
}

void Form1::DateMNU_Click()
{
    markIf(commands::InsertDate(*RichTextBox1, *m_services.clock));
}

void Form1::ForegroundMNU_Click()
{
    markIf(commands::Foreground(*RichTextBox1, CommonDialog1));
}

void Form1::BackgroundMNU_Click()
{
    markIf(commands::Background(*RichTextBox1, CommonDialog1));
}

void Form1::BulletsMNU_Click()
{
    // onClick has already undone Qt's own flip, so this reads the mark as it was before the click.
    // The mark is then set from whatever checked holds after the command.
    bool checked = BulletsMNU->isChecked();
    const bool changed = commands::Bullets(*RichTextBox1, checked);
    BulletsMNU->setChecked(checked);
    markIf(changed);
}

void Form1::FontMNU_Click()
{
    markIf(commands::Font(*RichTextBox1, CommonDialog1));
}
