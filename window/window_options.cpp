/*
 * Derives window geometry and switches the stay-on-top flag while keeping the window's place.
 */
#include "window/window_options.h"

#include <QWidget>

QSize editingAreaSize(float formWidth, float formHeight)
{
    // A height of 700 gives 10 but 600 gives 690: below the allowance the result jumps to it.
    const float height = formHeight < 690 ? 690 : formHeight - 690;
    const float width = formWidth < 120 ? 120 : formWidth - 120;
    return {int(width), int(height)};
}

QPointF centeredPosition(QSizeF screen, QSizeF window)
{
    const float left = (float(screen.width()) - float(window.width())) / 2;
    const float top = (float(screen.height()) - float(window.height())) / 2;
    return {left, top};
}

void SetTopmost(QWidget &window, bool on)
{
    if (bool(window.windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window.isVisible();
    const QPoint place = window.pos();
    // Setting the flag hides a shown window, hence the move and show.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        window.move(place);
        window.show();
    }
}
