#include "about/tool_dialog.h"

#include "platform/screen.h"

#include <QFont>
#include <QScreen>

ToolDialog::ToolDialog(const QString &caption, QSize clientTwips, QWidget *owner)
    : QDialog(owner,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    // The layout is fixed in pixels, drawn for a small dialog font, not the desktop's own size.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsRect(0, 0, clientTwips.width(), clientTwips.height()).size());
    centreOnScreen();
}

int ToolDialog::twipsPerPixelX() const
{
    return twipsPerPixelForDpi(logicalDpiX());
}

int ToolDialog::twipsPerPixelY() const
{
    return twipsPerPixelForDpi(logicalDpiY());
}

QRect ToolDialog::twipsRect(int left, int top, int width, int height) const
{
    const int x = twipsPerPixelX();
    const int y = twipsPerPixelY();
    // The layout's twips are whole pixels at 15 twips a pixel; elsewhere take the nearest.
    const auto px = [](int twips, int perPixel) { return (twips + perPixel / 2) / perPixel; };
    return QRect(px(left, x), px(top, y), px(width, x), px(height, y));
}

void ToolDialog::centreOnScreen()
{
    // Moving the window here also keeps QDialog from centring it over its owner instead.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}
