#pragma once

#include <QRectF>
#include <QTextBlock>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

// One print job's layout of a document: a copy of it laid out at the device's resolution and
// the width of the printed text, then cut into pages line by line.
//
// The layout keeps its heights in 26.6 fixed point, which overflow at 2^25 device pixels, and
// it already slows down and then stalls as they pass about 2^23 (some 780 pages of Letter at
// 1200 dpi). Only a window of the copy is laid out: it starts at
// a paragraph at or before the page being printed and moves on when that page starts too far
// down, so that a note of any length stays well within that height.
class PageLayout
{
public:
    // How far down the window may be laid out before it moves on, in device pixels.
    static constexpr qreal defaultWindowHeight = 1 << 22;

    // device may be null: then the layout is the screen's.
    PageLayout(const QTextDocument &source, QPaintDevice *device, qreal width,
               qreal windowHeight = defaultWindowHeight);
    ~PageLayout();

    bool fits(const QPaintDevice *device, qreal width) const;
    // Takes the lines from document position from on that fit in rect's height (at least one,
    // so that printing always moves on) and draws them at rect, clipped to clip, when painter
    // is given. Returns the document position of the first character that did not fit.
    int page(QPainter *painter, const QRectF &rect, const QRectF &clip, int from);

private:
    // The lines of one page: from line firstLine of paragraph first, top to bottom in the
    // window's coordinates; next is the document position of the first line left over.
    struct Span
    {
        QTextBlock first;
        int firstLine = 0;
        qreal top = 0;
        qreal bottom = 0;
        int next = 0;
    };

    void layOut(QPaintDevice *device);
    void openWindow(int from, QPaintDevice *device, bool lookBack);
    qreal topOf(int from) const;
    Span measure(int from, qreal height) const;
    void draw(QPainter *painter, const Span &span, qreal width) const;

    // The whole document, never laid out: windows are copied from it.
    std::unique_ptr<QTextDocument> m_text;
    // The window being laid out: m_text from position m_start to the end.
    std::unique_ptr<QTextDocument> m_doc;
    int m_start = 0;
    int m_dpiX;
    int m_dpiY;
    qreal m_width;
    qreal m_windowHeight;
};
