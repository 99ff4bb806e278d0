/*
 * Turns the primary screen's logical resolution into twips per pixel and its pixel size into
 * twips. It gives 15 when there is no screen or the resolution is not positive.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

int twipsPerPixelForDpi(qreal dpi)
{
    if (dpi <= 0)
        return 15;
    // 96 dpi gives 15 and 144 dpi gives 10. At 3000 dpi the value rounds to 0, and qMax raises it
    // to 1.
    return qMax(1, int(std::lround(1440.0 / dpi)));
}

namespace {

QScreen *primary()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

int QtScreen::twipsPerPixelX() const
{
    return primary() ? twipsPerPixelForDpi(primary()->logicalDotsPerInchX()) : 15;
}

int QtScreen::twipsPerPixelY() const
{
    return primary() ? twipsPerPixelForDpi(primary()->logicalDotsPerInchY()) : 15;
}

QSize QtScreen::sizeTwips() const
{
    if (!primary())
        return {};
    const QSize pixels = primary()->geometry().size();
    return {pixels.width() * twipsPerPixelX(), pixels.height() * twipsPerPixelY()};
}
