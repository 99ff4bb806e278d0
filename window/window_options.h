#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>

class QWidget;

// The editing area's size for a window size, in twips: the window less the frame allowances,
// never less than the allowances themselves.
QSize editingAreaSize(float formWidth, float formHeight);

// The window's corner that centres it on the whole screen, in twips, single precision and not
// rounded; negative when the window is larger than the screen.
QPointF centeredPosition(QSizeF screen, QSizeF window);

// Keeps the window above all others, or lets it go; the window keeps its place and shows again
// after its flags change.
void SetTopmost(QWidget &window, bool on);
