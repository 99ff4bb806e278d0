#pragma once

#include <QSize>

// The screen in twips (1440 per inch).
class ScreenService
{
public:
    virtual ~ScreenService() = default;
    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;
    // The whole primary screen, not the work area beside panels.
    virtual QSize sizeTwips() const = 0;
};

class QtScreen : public ScreenService
{
public:
    int twipsPerPixelX() const override;
    int twipsPerPixelY() const override;
    QSize sizeTwips() const override;
};

// Twips per pixel for a logical resolution, as the platform rounds it (15 at 96 dpi).
int twipsPerPixelForDpi(qreal dpi);
