#include "platform/rich_text_box_print.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

int dpiX(const QPaintDevice *device)
{
    return device ? device->logicalDpiX() : 0;
}

int dpiY(const QPaintDevice *device)
{
    return device ? device->logicalDpiY() : 0;
}

} // namespace

PageLayout::PageLayout(const QTextDocument &source, QPaintDevice *device, qreal width)
    : m_doc(source.clone())
    , m_dpiX(dpiX(device))
    , m_dpiY(dpiY(device))
    , m_width(width)
{
    // The printed page has margins of its own; the editor's inner margin has no place there.
    m_doc->setDocumentMargin(0);
    m_doc->documentLayout()->setPaintDevice(device);
    m_doc->setTextWidth(width);
}

PageLayout::~PageLayout() = default;

bool PageLayout::fits(const QPaintDevice *device, qreal width) const
{
    return dpiX(device) == m_dpiX && dpiY(device) == m_dpiY && qFuzzyCompare(width, m_width);
}

int PageLayout::page(QPainter *painter, const QRectF &rect, const QRectF &clip, int from)
{
    const int end = m_doc->characterCount() - 1;
    if (from >= end)
        return end;
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    QTextBlock block = m_doc->findBlock(qMax(from, 0));
    layout->blockBoundingRect(block); // lays the document out as far as this paragraph
    int lineIndex = qMax(0, block.layout()->lineForTextPosition(from - block.position()).lineNumber());
    const qreal top = block.layout()->position().y() + block.layout()->lineAt(lineIndex).y();
    qreal bottom = top;
    int next = end;
    bool full = false;
    for (; block.isValid() && !full; block = block.next(), lineIndex = 0) {
        layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        for (int i = lineIndex; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineBottom = lines->position().y() + line.y() + line.height();
            if (bottom > top && lineBottom - top > rect.height()) {
                next = block.position() + line.textStart();
                full = true;
                break;
            }
            bottom = lineBottom;
        }
    }
    if (!painter)
        return next;

    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    painter->translate(rect.left(), rect.top() - top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, rect.width(), bottom - top);
    context.palette.setColor(QPalette::Text, Qt::black);
    // Only the lines taken belong on this page, not the top of the next one.
    painter->setClipRect(context.clip, Qt::IntersectClip);
    layout->draw(painter, context);
    painter->restore();
    return next;
}
