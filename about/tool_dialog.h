#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

// The window shape shared by the About box and the poem window: a fixed-size tool window
// without minimize or maximize box, kept off the taskbar, modal, centred on the screen, and
// deleted when it closes so that the next opening builds it anew. Layout is given in twips.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    ToolDialog(const QString &caption, QSize clientTwips, QWidget *owner);

    // Twips to pixels at this screen's resolution (15 twips a pixel at 96 dpi).
    QRect twipsRect(int left, int top, int width, int height) const;
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;

private:
    void centreOnScreen();
};
