// The editing area's own handlers: the word under the mouse, opening links, the context menu,
// the keys, and the start-up link pass.
#include "app/main_window.h"

#include "about/program_resources.h"
#include "links/editing_keys.h"
#include "links/hyperlink_lookup.h"
#include "links/link_colouring.h"
#include "links/link_opening.h"
#include "platform/rich_text_box.h"

#include <QCursor>
#include <QMenu>

void Form1::installLinkPointer()
{
    RichTextBox1->setMouseIcon(linkPointer());
}

void Form1::runStartupLinkPass()
{
    ::runStartupLinkPass(*RichTextBox1);
}

void Form1::connectLinkHandlers()
{
    connect(RichTextBox1, &RichTextBox::MouseMove, this, &Form1::RichTextBox1_MouseMove);
    connect(RichTextBox1, &RichTextBox::Click, this, &Form1::RichTextBox1_Click);
    connect(RichTextBox1, &RichTextBox::MouseDown, this, &Form1::RichTextBox1_MouseDown);
    connect(RichTextBox1, &RichTextBox::KeyDown, this, &Form1::RichTextBox1_KeyDown);
    connect(RichTextBox1, &RichTextBox::KeyPress, this, &Form1::setModifiedMarker);
    connect(RichTextBox1, &RichTextBox::KeyUp, this,
            [this](int keyCode, int) { colorTypedLink(*RichTextBox1, keyCode); });
}

void Form1::RichTextBox1_MouseMove(int, int, float x, float y)
{
    CurrentLink = GetHyperlink(*RichTextBox1, x, y);
}

void Form1::RichTextBox1_Click()
{
    openLink(*m_services.shell, CurrentLink);
}

void Form1::RichTextBox1_MouseDown(int button, int, float, float)
{
    if (button == RichTextBox::RightButton)
        EditMNU->popup(QCursor::pos());
}

// The editing area's shortcuts run the menu commands; the control does not act on those keys
// itself. Delete marks the notes changed and still deletes.
void Form1::RichTextBox1_KeyDown(int &keyCode, int shift)
{
    switch (shortcutFor(keyCode, shift)) {
    case Shortcut::Cut:
        CutMNU_Click();
        break;
    case Shortcut::Copy:
        CopyMNU_Click();
        break;
    case Shortcut::Paste:
        PasteMNU_Click();
        break;
    case Shortcut::Save:
        SaveMNU_Click();
        break;
    case Shortcut::MarkChanged:
        setModifiedMarker();
        return;
    case Shortcut::None:
        return;
    }
    keyCode = 0;
}
