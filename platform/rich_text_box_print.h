#pragma once

#include <QRectF>
#include <QTextBlock>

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
    // The lines of one page: from line firstLine of paragraph first, top to bottom in the
    // layout's coordinates; next is the document position of the first line left over.
    struct Span
    {
        QTextBlock first;
        int firstLine = 0;
        qreal top = 0;
        qreal bottom = 0;
        int next = 0;
    };

    Span measure(int from, qreal height) const;
    void draw(QPainter *painter, const Span &span, qreal width) const;

    std::unique_ptr<QTextDocument> m_doc;
    int m_dpiX;
    int m_dpiY;
    qreal m_width;
};
