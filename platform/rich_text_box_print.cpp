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

PageLayout::Span PageLayout::measure(int from, qreal height) const
{
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    Span span;
    span.first = m_doc->findBlock(qMax(from, 0));
    layout->blockBoundingRect(span.first); // lays the document out as far as this paragraph
    const QTextLayout *firstLines = span.first.layout();
    span.firstLine = qMax(0, firstLines->lineForTextPosition(from - span.first.position()).lineNumber());
    span.top = firstLines->position().y() + firstLines->lineAt(span.firstLine).y();
    span.bottom = span.top;
    span.next = m_doc->characterCount() - 1;
    int lineIndex = span.firstLine;
    for (QTextBlock block = span.first; block.isValid(); block = block.next(), lineIndex = 0) {
        layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        for (int i = lineIndex; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineBottom = lines->position().y() + line.y() + line.height();
            if (span.bottom > span.top && lineBottom - span.top > height) {
                span.next = block.position() + line.textStart();
                return span;
            }
            span.bottom = lineBottom;
        }
    }
    return span;
}

void PageLayout::draw(QPainter *painter, const Span &span, qreal width) const
{
    // The layout draws every line that touches its clip, and even the one line above it; the
    // lines of the pages before and after must stay off this one.
    constexpr qreal hair = 1.0 / 16;
    qreal restTop = span.top;
    if (span.firstLine > 0) {
        // The page starts inside a paragraph: its lines here are drawn one by one.
        const QTextLayout *lines = span.first.layout();
        for (int i = span.firstLine; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            restTop = lines->position().y() + line.y() + line.height();
            if (restTop > span.bottom + hair)
                return;
            line.draw(painter, lines->position());
        }
    }
    if (span.bottom - restTop < 2 * hair)
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, restTop + hair, width, span.bottom - restTop - 2 * hair);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(painter, context);
}

int PageLayout::page(QPainter *painter, const QRectF &rect, const QRectF &clip, int from)
{
    const int end = m_doc->characterCount() - 1;
    if (from >= end)
        return end;
    const Span span = measure(from, rect.height());
    if (painter) {
        painter->save();
        painter->setClipRect(clip, Qt::IntersectClip);
        painter->translate(rect.left(), rect.top() - span.top);
        painter->setPen(Qt::black);
        draw(painter, span, rect.width());
        painter->restore();
    }
    return span.next;
}
