#include "platform/rich_text_box_print.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

namespace {

int dpiX(const QPaintDevice *device)
{
    return device ? device->logicalDpiX() : 0;
}

int dpiY(const QPaintDevice *device)
{
    return device ? device->logicalDpiY() : 0;
}

// A window that starts inside a numbered list numbers its items from 1 again: the start of a
// window is moved back over at most this many paragraphs to one outside any list.
constexpr int listLookBack = 64;

// Where a window may start: at a paragraph at or before from, outside tables (a table's cells
// are laid out together), and when lookBack, outside lists where one is near enough.
int windowStart(const QTextDocument &text, int from, bool lookBack)
{
    int firstTopLevel = -1;
    int looked = 0;
    for (QTextBlock block = text.findBlock(from); block.isValid(); block = block.previous()) {
        if (QTextCursor(block).currentFrame() != text.rootFrame())
            continue;
        if (!lookBack || !block.textList())
            return block.position();
        if (firstTopLevel < 0)
            firstTopLevel = block.position();
        if (++looked > listLookBack)
            break;
    }
    return qMax(firstTopLevel, 0);
}

} // namespace

PageLayout::PageLayout(const QTextDocument &source, QPaintDevice *device, qreal width, qreal windowHeight)
    : m_text(source.clone())
    , m_doc(m_text->clone())
    , m_dpiX(dpiX(device))
    , m_dpiY(dpiY(device))
    , m_width(width)
    , m_windowHeight(windowHeight)
{
    layOut(device);
}

void PageLayout::layOut(QPaintDevice *device)
{
    // The printed page has margins of its own; the editor's inner margin has no place there.
    m_doc->setDocumentMargin(0);
    m_doc->documentLayout()->setPaintDevice(device);
    m_doc->setTextWidth(m_width);
}

void PageLayout::openWindow(int from, QPaintDevice *device, bool lookBack)
{
    const int start = windowStart(*m_text, from, lookBack);
    if (start == m_start)
        return;
    // Cut from the copy that is never laid out: copying one that is lays all of it out.
    std::unique_ptr<QTextDocument> window(m_text->clone());
    window->setUndoRedoEnabled(false);
    QTextCursor before(window.get());
    before.setPosition(start, QTextCursor::KeepAnchor);
    before.removeSelectedText();
    m_doc = std::move(window);
    m_start = start;
    layOut(device);
}

qreal PageLayout::topOf(int from) const
{
    return m_doc->documentLayout()->blockBoundingRect(m_doc->findBlock(from - m_start)).top();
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
    const int end = m_start + m_doc->characterCount() - 1;
    if (from >= end)
        return end;
    from = qMax(from, 0);
    // Pages may be drawn on a new device each (of the same resolution): the layout must not
    // measure with one that is gone.
    QPaintDevice *device = painter ? painter->device() : nullptr;
    m_doc->documentLayout()->setPaintDevice(device);
    if (from < m_start || topOf(from) > m_windowHeight) {
        openWindow(from, device, true);
        // The list looked back over is itself too long: start at the page's own paragraph.
        if (topOf(from) > m_windowHeight / 2)
            openWindow(from, device, false);
    }
    const Span span = measure(from - m_start, rect.height());
    if (painter) {
        painter->save();
        painter->setClipRect(clip, Qt::IntersectClip);
        painter->translate(rect.left(), rect.top() - span.top);
        painter->setPen(Qt::black);
        draw(painter, span, rect.width());
        painter->restore();
    }
    return m_start + span.next;
}
