#pragma once

#include <QRectF>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

// One print job's layout of a document: a copy of it laid out once at the device's resolution
// and the width of the printed text, then cut into pages line by line.
class PageLayout
{
public:
    // device may be null: then the layout is the screen's.
    PageLayout(const QTextDocument &source, QPaintDevice *device, qreal width);
    ~PageLayout();

    bool fits(const QPaintDevice *device, qreal width) const;
    // Takes the lines from document position from on that fit in rect's height (at least one,
    // so that printing always moves on) and draws them at rect, clipped to clip, when painter
    // is given. Returns the document position of the first character that did not fit.
    int page(QPainter *painter, const QRectF &rect, const QRectF &clip, int from);

private:
    std::unique_ptr<QTextDocument> m_doc;
    int m_dpiX;
    int m_dpiY;
    qreal m_width;
};
