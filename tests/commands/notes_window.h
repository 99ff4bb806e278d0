#pragma once

#include "platform/bgr_color.h"
#include "platform/rich_text_box.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>

// A window with the notes control and one other field that holds the focus as a menu would
// leave it, so that a test sees whether a command moved the focus.
class NotesWindow : public QWidget
{
public:
    NotesWindow()
        : rch(new RichTextBox(this))
        , elsewhere(new QLineEdit(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(rch);
        layout->addWidget(elsewhere);
        resize(400, 300);
    }

    // Shows the window and puts the focus on the other field; false when that did not work.
    [[nodiscard]] bool showWithFocusElsewhere()
    {
        show();
        if (!QTest::qWaitForWindowActive(this))
            return false;
        elsewhere->setFocus();
        return QTest::qWaitFor([this] { return elsewhere->hasFocus(); });
    }

    void setNotes(const QString &text, qsizetype selStart = 0, qsizetype selLength = 0)
    {
        rch->setText(text);
        select(selStart, selLength);
    }

    void select(qsizetype start, qsizetype length)
    {
        rch->setSelStart(start);
        rch->setSelLength(length);
    }

    // The format of the character at a position of Text().
    QTextCharFormat formatAt(qsizetype pos) const
    {
        QTextCursor cursor(rch->document());
        cursor.setPosition(int(rch->toDocumentPosition(pos)) + 1);
        return cursor.charFormat();
    }

    QColor colorAt(qsizetype pos) const { return formatAt(pos).foreground().color(); }

    RichTextBox *rch;
    QLineEdit *elsewhere;
};

