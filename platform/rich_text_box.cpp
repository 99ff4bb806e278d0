// Placeholder until the control lands: just enough for the program to link.
#include "platform/rich_text_box.h"

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
    , d(nullptr)
{
}
RichTextBox::~RichTextBox() = default;
void RichTextBox::keyPressEvent(QKeyEvent *event) { QTextEdit::keyPressEvent(event); }
void RichTextBox::keyReleaseEvent(QKeyEvent *event) { QTextEdit::keyReleaseEvent(event); }
void RichTextBox::mousePressEvent(QMouseEvent *event) { QTextEdit::mousePressEvent(event); }
void RichTextBox::mouseReleaseEvent(QMouseEvent *event) { QTextEdit::mouseReleaseEvent(event); }
void RichTextBox::mouseMoveEvent(QMouseEvent *event) { QTextEdit::mouseMoveEvent(event); }
void RichTextBox::contextMenuEvent(QContextMenuEvent *event) { Q_UNUSED(event); }
bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const { return QTextEdit::canInsertFromMimeData(source); }
QMimeData *RichTextBox::createMimeDataFromSelection() const { return QTextEdit::createMimeDataFromSelection(); }
void RichTextBox::insertFromMimeData(const QMimeData *source) { QTextEdit::insertFromMimeData(source); }
