#include "platform/rich_text_box_layout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Qt's layout counts in 64ths of a pixel and cuts, never rounds, when it converts; so do we, so
// that a paragraph lies where it would put it.
qint32 fixed(qreal value)
{
    return static_cast<qint32>(value * 64);
}

qreal real(qint64 value)
{
    return static_cast<qreal>(value) / 64;
}

qint32 roundedFixed(qreal value)
{
    return (fixed(value) + 32) & -64;
}

constexpr qreal kDefaultDpi = 96;
// Milliseconds of layout per idle moment: short enough that typing does not wait for it.
constexpr int kIdleSliceMs = 8;
// Beyond this many paragraphs a change is laid out when shown rather than at once.
constexpr int kLayOutAtOnce = 16;

Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (direction == Qt::RightToLeft && !(alignment & Qt::AlignAbsolute)) {
        if (alignment & Qt::AlignLeft)
            return (alignment & ~Qt::AlignLeft) | Qt::AlignRight;
        if (alignment & Qt::AlignRight)
            return (alignment & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    return alignment;
}

} // namespace

RichTextBoxLayout::RichTextBoxLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    // Pictures are drawn by the handler Qt's own layout uses. It is not public, so it is taken
    // over from a layout made for this alone.
    QTextDocument scratch;
    QTextObjectInterface *pictures = scratch.documentLayout()->handlerForObject(QTextFormat::ImageObject);
    if (auto *handler = dynamic_cast<QObject *>(pictures)) {
        handler->setParent(this);
        registerHandler(QTextFormat::ImageObject, handler);
    }
}

int RichTextBoxLayout::cursorWidth() const
{
    return m_cursorWidth;
}

void RichTextBoxLayout::setCursorWidth(int width)
{
    m_cursorWidth = width;
}

int RichTextBoxLayout::pageCount() const
{
    return 1;
}

int RichTextBoxLayout::estimatedCount() const
{
    return m_estimated;
}

void RichTextBoxLayout::setView(qreal top, qreal height)
{
    m_viewTop = fixed(top);
    m_visibleHeight = fixed(height);
    // A view placed after a change of heights was placed knowing them.
    m_pendingShift = 0;
    // Moved to where the paragraph above is not laid out yet, the idle pass goes on from there,
    // upward first: scrolling up, the reader would otherwise come upon estimates that, laid out
    // in the view, push what it shows.
    if (m_estimated > 0 && !m_paragraphs.empty()) {
        const int atView = paragraphAt(m_viewTop - m_frameTop);
        if (atView > 0 && !m_paragraphs[size_t(atView - 1)].exact)
            restartIdlePassAtView();
    }
}

QSizeF RichTextBoxLayout::documentSize() const
{
    const qint32 width = std::max(m_contentsWidth, m_widest) + m_frameLeft + m_frameRight;
    return { real(width), real(m_frameTop + m_total + m_frameBottom) };
}

QRectF RichTextBoxLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return {};
    return { QPointF(), documentSize() };
}

// ---- Heights, summed over paragraph numbers

void RichTextBoxLayout::rebuildSums() const
{
    const size_t n = m_paragraphs.size();
    m_sums.assign(n + 1, 0);
    m_total = 0;
    for (size_t i = 1; i <= n; ++i) {
        m_sums[i] += m_paragraphs[i - 1].height;
        m_total += m_paragraphs[i - 1].height;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_sums[parent] += m_sums[i];
    }
}

void RichTextBoxLayout::setHeight(int number, qint32 height) const
{
    const qint64 change = qint64(height) - m_paragraphs[number].height;
    m_paragraphs[number].height = height;
    m_total += change;
    for (size_t i = size_t(number) + 1; i < m_sums.size(); i += i & (~i + 1))
        m_sums[i] += change;
}

qint64 RichTextBoxLayout::heightAbove(int number) const
{
    qint64 sum = 0;
    for (size_t i = size_t(number); i > 0; i -= i & (~i + 1))
        sum += m_sums[i];
    return sum;
}

// The paragraph whose share of the heights holds y (counted from the first paragraph's top).
int RichTextBoxLayout::paragraphAt(qint64 y) const
{
    const size_t n = m_paragraphs.size();
    if (n == 0 || y < 0)
        return 0;
    size_t at = 0;
    size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2) {
        if (at + step <= n && m_sums[at + step] <= y) {
            at += step;
            y -= m_sums[at];
        }
    }
    return int(std::min(at, n - 1));
}

// ---- Estimates

qreal RichTextBoxLayout::deviceScale() const
{
    const QPaintDevice *device = paintDevice();
    return device ? device->logicalDpiY() / kDefaultDpi : 1;
}

void RichTextBoxLayout::readFrame()
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const qreal scale = deviceScale();
    const qint32 border = roundedFixed(format.border() * scale) + roundedFixed(format.padding() * scale);
    m_frameTop = roundedFixed(format.topMargin() * scale) + border;
    m_frameBottom = roundedFixed(format.bottomMargin() * scale) + border;
    m_frameLeft = roundedFixed(format.leftMargin() * scale) + border;
    m_frameRight = roundedFixed(format.rightMargin() * scale) + border;
    m_pageWidth = document()->pageSize().width();
    const qint32 frameWidth = fixed(format.width().value(std::max<qreal>(0, m_pageWidth)));
    m_contentsWidth = frameWidth - m_frameLeft - m_frameRight;
}

qint32 RichTextBoxLayout::indentOf(const QTextBlockFormat &format) const
{
    qreal indent = format.indent();
    if (const QTextObject *list = document()->objectForFormat(format))
        indent += list->format().toListFormat().indent();
    if (qIsNull(indent))
        return 0;
    return fixed(indent * deviceScale() * document()->indentWidth());
}

qint32 RichTextBoxLayout::marginAbove(const QTextBlock &block) const
{
    const QTextBlock before = block.previous();
    if (!before.isValid())
        return 0;
    qreal margin = std::max(block.blockFormat().topMargin(), before.blockFormat().bottomMargin());
    if (margin > 0 && paintDevice())
        margin *= deviceScale();
    return fixed(margin);
}

const RichTextBoxLayout::Metrics &RichTextBoxLayout::metricsOf(const QTextBlock &block) const
{
    const int index = block.charFormatIndex();
    auto known = m_metrics.constFind(index);
    if (known != m_metrics.cend())
        return *known;
    QFont font = block.charFormat().font().resolve(document()->defaultFont());
    if (QPaintDevice *device = paintDevice())
        font = QFont(font, device);
    const QFontMetricsF metrics(font);
    return *m_metrics.insert(index, { fixed(std::ceil(metrics.lineSpacing())), metrics.averageCharWidth() });
}

// Lines of average characters at the paragraph's width, without a pass over its text.
qint32 RichTextBoxLayout::estimate(const QTextBlock &block) const
{
    if (!block.isVisible())
        return 0;
    const Metrics &metrics = metricsOf(block);
    const QTextBlockFormat format = block.blockFormat();
    const qreal width
        = real(m_contentsWidth) - format.leftMargin() - format.rightMargin() - real(indentOf(format));
    const int characters = block.length() - 1;
    qint64 lines = 1;
    if (width > 0 && characters > 0)
        lines = std::max<qint64>(1, qint64(std::ceil(characters * metrics.charWidth / width)));
    return marginAbove(block) + qint32(std::min<qint64>(lines * metrics.lineHeight, INT_MAX / 2));
}

void RichTextBoxLayout::estimateAll()
{
    QTextDocument *doc = document();
    m_metrics.clear();
    std::vector<Paragraph> before;
    if (m_paragraphs.size() == size_t(doc->blockCount()))
        before.swap(m_paragraphs);
    m_paragraphs.assign(size_t(doc->blockCount()), Paragraph());
    size_t i = 0;
    for (QTextBlock block = doc->begin(); block.isValid() && i < m_paragraphs.size();
         block = block.next(), ++i) {
        if (!before.empty())
            forget(block, before[i]);
        m_paragraphs[i].height = estimate(block);
        m_paragraphs[i].margin = marginAbove(block);
    }
    m_estimated = int(m_paragraphs.size());
    m_widest = 0;
    rebuildSums();
}

// ---- Laying out

void RichTextBoxLayout::layOut(const QTextBlock &block, int number) const
{
    Paragraph &paragraph = m_paragraphs[size_t(number)];
    const qint32 oldHeight = paragraph.height;
    const bool wasAboveView = m_frameTop + heightAbove(number) + oldHeight <= m_viewTop;
    const qint32 margin = marginAbove(block);
    qint32 lines = 0;
    qint32 reach = 0;
    if (block.isVisible()) {
        const QTextBlockFormat format = block.blockFormat();
        const Qt::LayoutDirection direction = block.textDirection();
        const qint32 indent = indentOf(format);
        const qint32 left = fixed(format.leftMargin()) + (direction == Qt::RightToLeft ? 0 : indent);
        const qint32 right = fixed(format.rightMargin()) + (direction == Qt::RightToLeft ? indent : 0);

        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(direction);
        option.setTabs(format.tabPositions());
        Qt::Alignment alignment = option.alignment();
        if (format.hasProperty(QTextFormat::BlockAlignment))
            alignment = format.alignment();
        option.setAlignment(visualAlignment(direction, alignment));
        if (format.nonBreakableLines() || m_pageWidth < 0)
            option.setWrapMode(QTextOption::ManualWrap);
        QTextLayout *layout = block.layout();
        layout->setTextOption(option);
        const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
        const qreal scale = paintDevice() && !qFuzzyCompare(deviceScale(), 1) ? deviceScale() : 1;

        qint32 y = 0;
        qint32 bottom = 0;
        bool first = true;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            qint32 lineLeft = left;
            qint32 lineRight = m_contentsWidth - right;
            if (first) {
                const qint32 textIndent = fixed(format.textIndent());
                if (direction == Qt::LeftToRight)
                    lineLeft += textIndent;
                else
                    lineRight -= textIndent;
                first = false;
            }
            const qint32 width = lineRight - lineLeft;
            line.setLineWidth(real(width));
            if (fixed(line.naturalTextWidth()) > width) {
                // A word longer than the line: it is broken anywhere, as Qt's layout does.
                const qreal natural = line.naturalTextWidth();
                if (wordOrAnywhere) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    layout->setTextOption(option);
                }
                line.setLineWidth(std::max(natural, real(width)));
                if (wordOrAnywhere) {
                    option.setWrapMode(QTextOption::WordWrap);
                    layout->setTextOption(option);
                }
            }
            const qreal rawHeight = std::ceil(line.ascent() + line.descent() + line.leading());
            const qint32 lineHeight = fixed(format.lineHeight(rawHeight, scale));
            const qint32 lineBottom = fixed(format.lineHeight(line.height(), scale));
            qint32 adjustment = 0;
            if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
                adjustment = fixed(line.ascent() + std::max<qreal>(line.leading(), 0)) - lineHeight * 4 / 5;
            else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
                adjustment = fixed(line.height()) - lineHeight;
            line.setPosition(QPointF(real(lineLeft), real(y - adjustment)));
            bottom = y + lineBottom;
            y += lineHeight;
            reach = std::max(reach, fixed(line.x() + line.naturalTextWidth()) + right);
        }
        layout->endLayout();
        lines = std::max(y, bottom);
    }

    paragraph.margin = margin;
    paragraph.block = block.fragmentIndex();
    paragraph.length = block.length();
    if (!paragraph.exact) {
        paragraph.exact = true;
        --m_estimated;
    }
    const bool wasWidest = paragraph.width == m_widest && reach < m_widest;
    paragraph.width = reach;
    if (wasWidest)
        recountWidest();
    else
        m_widest = std::max(m_widest, reach);
    const qint32 change = margin + lines - oldHeight;
    if (change != 0) {
        setHeight(number, margin + lines);
        if (wasAboveView) {
            m_viewTop += change;
            m_pendingShift += change;
        }
    }
}

void RichTextBoxLayout::recountWidest() const
{
    m_widest = 0;
    for (const Paragraph &each : m_paragraphs)
        m_widest = std::max(m_widest, each.width);
}

// A paragraph to be laid out again keeps its height as an estimate but loses its lines: a cursor
// moving up or down goes by a paragraph's lines while it has any, and asks the layout only when
// it has none.
void RichTextBoxLayout::forget(const QTextBlock &block, Paragraph &paragraph) const
{
    if (paragraph.exact)
        block.layout()->clearLayout();
    paragraph.exact = false;
}

void RichTextBoxLayout::ensureExact(const QTextBlock &block, int number) const
{
    if (!m_paragraphs[size_t(number)].exact)
        layOut(block, number);
}

// The paragraphs a view ending with this one would show are laid out with it: showing it then
// moves nothing that is shown.
void RichTextBoxLayout::layOutAbove(const QTextBlock &block, int number) const
{
    ensureExact(block, number);
    qint64 shown = m_paragraphs[size_t(number)].height;
    int first = number;
    while (first > 0 && shown < m_visibleHeight) {
        --first;
        shown += m_paragraphs[size_t(first)].height;
    }
    int i = number - 1;
    while (i >= first && m_paragraphs[size_t(i)].exact)
        --i;
    if (i < first)
        return;
    QTextBlock each = document()->findBlockByNumber(i);
    shown = 0;
    for (int k = number; k > i; --k)
        shown += m_paragraphs[size_t(k)].height;
    for (; i >= 0 && each.isValid() && shown < m_visibleHeight; --i, each = each.previous()) {
        ensureExact(each, i);
        shown += m_paragraphs[size_t(i)].height;
    }
}

qint64 RichTextBoxLayout::place(const QTextBlock &block, int number) const
{
    const qint64 top = m_frameTop + heightAbove(number) + m_paragraphs[size_t(number)].margin;
    block.layout()->setPosition(QPointF(real(m_frameLeft), real(top)));
    return top;
}

QRectF RichTextBoxLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    const int number = block.blockNumber();
    if (number < 0 || size_t(number) >= m_paragraphs.size())
        return {};
    layOutAbove(block, number);
    sizeMayHaveChanged();
    // Placed after the report: a new width that the report brings about moves it too.
    place(block, number);
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
}

void RichTextBoxLayout::layOutAll()
{
    QTextBlock block = document()->begin();
    for (size_t i = 0; i < m_paragraphs.size() && block.isValid(); ++i, block = block.next())
        ensureExact(block, int(i));
    sizeMayHaveChanged();
}

// Tells the view what changed, once the heights are settled.
void RichTextBoxLayout::sizeMayHaveChanged() const
{
    auto *self = const_cast<RichTextBoxLayout *>(this);
    // The view goes up before the note grows shorter, and down once it has grown longer: the
    // other way round, the scroll bar's range would stop it short near the end.
    const qint64 shift = m_pendingShift;
    m_pendingShift = 0;
    if (shift < 0)
        emit self->viewShifted(real(shift));
    const QSizeF size = documentSize();
    if (size != m_reportedSize) {
        m_reportedSize = size;
        emit self->documentSizeChanged(size);
    }
    if (shift > 0)
        emit self->viewShifted(real(shift));
    // Before the control has a width there is nothing worth laying out.
    if (m_estimated > 0 && m_contentsWidth > 0 && !m_idleTimer.isActive())
        m_idleTimer.start(0, self);
}

// ---- Changes

void RichTextBoxLayout::documentChanged(int from, int oldLength, int length)
{
    QTextDocument *doc = document();
    const bool whole = from == 0 && length >= doc->characterCount() - 1;
    bool sameWidth = true;
    // A new page size, document margin, root frame or default font comes as a change of the whole
    // document; a change of a part never needs the frame read again.
    if (whole) {
        const qreal oldPageWidth = m_pageWidth;
        const qint32 oldContentsWidth = m_contentsWidth;
        readFrame();
        sameWidth = oldPageWidth == m_pageWidth && oldContentsWidth == m_contentsWidth;
        m_metrics.clear();
    }
    qint64 changedTop = 0;
    qreal changedBottom = INT_MAX;
    if (!sameWidth || (whole && m_paragraphs.size() != size_t(doc->blockCount()))) {
        estimateAll();
    } else if (whole && oldLength == length) {
        // The same text, formatted anew: the old heights are the best estimates.
        size_t i = 0;
        for (QTextBlock block = doc->begin(); block.isValid() && i < m_paragraphs.size();
             block = block.next(), ++i)
            forget(block, m_paragraphs[i]);
        m_estimated = int(m_paragraphs.size());
    } else {
        const qint64 heights = m_total;
        const size_t count = m_paragraphs.size();
        int first = -1;
        const int through = splice(from, length, &first);
        if (first >= 0)
            changedTop = m_frameTop + heightAbove(first);
        // Nothing after the change moved: only the changed paragraphs are drawn again.
        if (through >= 0 && m_total == heights && m_paragraphs.size() == count)
            changedBottom = real(m_frameTop + heightAbove(through + 1));
    }
    if (m_estimated == int(m_paragraphs.size()))
        restartIdlePassAtView();
    emit update(QRectF(QPointF(0, real(changedTop)), QPointF(INT_MAX, changedBottom)));
    sizeMayHaveChanged();
}

// Paragraphs from the one at from to the one at from + length replace those that were there.
// Until laid out again, each keeps the height it had as its estimate; a new one gets one.
// Returns the number of the last paragraph it touched, or -1 when it began all afresh; the
// number of the first goes to firstNumberOut.
int RichTextBoxLayout::splice(int from, int length, int *firstNumberOut)
{
    QTextDocument *doc = document();
    QTextBlock first = doc->findBlock(from);
    QTextBlock last = doc->findBlock(from + length);
    if (!first.isValid())
        first = doc->lastBlock();
    if (!last.isValid())
        last = doc->lastBlock();
    const int firstNumber = first.blockNumber();
    *firstNumberOut = firstNumber;
    int lastNumber = last.blockNumber();
    const int added = doc->blockCount() - int(m_paragraphs.size());
    // Qt's range can end short of its change: putting paragraphs into a list, it counts a
    // paragraph mark too few for each once the change reaches past the list's end (an undo of a
    // deletion across a bulleted list). Laid-out paragraphs after the range that are no longer
    // the ones they were laid out for belong to the change.
    int unsure = 0;
    QTextBlock next = last.next();
    for (int i = lastNumber + 1; next.isValid() && unsure < kLayOutAtOnce; ++i, next = next.next()) {
        const int old = i - added;
        if (old < 0 || size_t(old) >= m_paragraphs.size())
            break;
        const Paragraph &paragraph = m_paragraphs[size_t(old)];
        if (!paragraph.exact) {
            ++unsure;
        } else if (paragraph.block == next.fragmentIndex() && paragraph.length == next.length()) {
            break;
        } else {
            lastNumber = i;
            unsure = 0;
        }
    }
    const int oldCount = lastNumber - added - firstNumber + 1;
    const int newCount = lastNumber - firstNumber + 1;
    if (firstNumber < 0 || oldCount < 1 || size_t(firstNumber + oldCount) > m_paragraphs.size()) {
        estimateAll();
        *firstNumberOut = -1;
        return -1;
    }
    bool wereExact = true;
    for (int i = firstNumber; i < firstNumber + oldCount; ++i) {
        wereExact = wereExact && m_paragraphs[size_t(i)].exact;
        if (!m_paragraphs[size_t(i)].exact)
            --m_estimated;
    }
    const int kept = std::min(oldCount, newCount);
    const auto end = m_paragraphs.begin() + firstNumber + kept;
    if (added > 0)
        m_paragraphs.insert(end, size_t(added), Paragraph());
    else if (added < 0)
        m_paragraphs.erase(end, end - added);
    QTextBlock block = first;
    for (int i = firstNumber; i <= lastNumber && block.isValid(); ++i, block = block.next())
        forget(block, m_paragraphs[size_t(i)]);
    m_estimated += newCount;
    if (added > 0) {
        QTextBlock fresh = doc->findBlockByNumber(firstNumber + kept);
        for (int i = firstNumber + kept; i <= lastNumber && fresh.isValid(); ++i, fresh = fresh.next())
            m_paragraphs[size_t(i)].height = estimate(fresh);
    }
    // The margin above the paragraph after them is shared with the last of them.
    const int through = std::min(lastNumber + 1, doc->blockCount() - 1);
    if (through > lastNumber && block.isValid() && m_paragraphs[size_t(through)].exact) {
        forget(block, m_paragraphs[size_t(through)]);
        ++m_estimated;
    }
    if (added != 0)
        rebuildSums();
    if (added < 0)
        recountWidest();
    if (wereExact && through - firstNumber < kLayOutAtOnce) {
        QTextBlock block = first;
        for (int i = firstNumber; i <= through && block.isValid(); ++i, block = block.next())
            layOut(block, i);
    }
    return through;
}

void RichTextBoxLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_sizeTimer.timerId()) {
        m_sizeTimer.stop();
        sizeMayHaveChanged();
        emit update(QRectF(QPointF(0, real(m_staleFrom)), QPointF(INT_MAX, INT_MAX)));
        m_staleFrom = LLONG_MAX;
    } else if (event->timerId() == m_idleTimer.timerId()) {
        layOutSomeInIdleTime();
    } else {
        QAbstractTextDocumentLayout::timerEvent(event);
    }
}

void RichTextBoxLayout::restartIdlePassAtView()
{
    const int atView = paragraphAt(m_viewTop - m_frameTop);
    m_nextUp = atView - 1;
    m_nextDown = atView;
}

// Paragraphs above the view first, nearest first, where the reader of a long note is most
// likely to go; then those below it.
void RichTextBoxLayout::layOutSomeInIdleTime()
{
    const int count = int(m_paragraphs.size());
    if (m_estimated <= 0 || count == 0 || m_contentsWidth <= 0) {
        m_idleTimer.stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    m_nextUp = std::min(m_nextUp, count - 1);
    m_nextDown = std::max(m_nextDown, 0);
    QTextBlock up = m_nextUp >= 0 ? document()->findBlockByNumber(m_nextUp) : QTextBlock();
    QTextBlock down = m_nextDown < count ? document()->findBlockByNumber(m_nextDown) : QTextBlock();
    while (m_estimated > 0 && slice.elapsed() < kIdleSliceMs) {
        if (m_nextUp >= 0 && up.isValid()) {
            m_sweepFound = m_sweepFound || !m_paragraphs[size_t(m_nextUp)].exact;
            ensureExact(up, m_nextUp--);
            up = up.previous();
        } else if (m_nextDown < count && down.isValid()) {
            m_sweepFound = m_sweepFound || !m_paragraphs[size_t(m_nextDown)].exact;
            ensureExact(down, m_nextDown++);
            down = down.next();
        } else {
            // A whole sweep that found nothing to lay out: the count is not to be trusted, and
            // the pass must not go round for ever.
            if (!m_sweepFound) {
                m_estimated = int(std::count_if(m_paragraphs.cbegin(), m_paragraphs.cend(),
                    [](const Paragraph &each) { return !each.exact; }));
                if (m_estimated == 0)
                    break;
            }
            m_sweepFound = false;
            // Changes behind the pass left estimates: go round again from the view.
            restartIdlePassAtView();
            up = m_nextUp >= 0 ? document()->findBlockByNumber(m_nextUp) : QTextBlock();
            down = document()->findBlockByNumber(m_nextDown);
        }
    }
    if (m_estimated <= 0)
        m_idleTimer.stop();
    sizeMayHaveChanged();
}

// ---- Hit test

int RichTextBoxLayout::hitInParagraph(
    const QTextBlock &block, const QPointF &point, Qt::HitTestAccuracy accuracy, bool *exact) const
{
    const QTextLayout *layout = block.layout();
    const QPointF inLayout = point - layout->position();
    int offset = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF rect = line.naturalTextRect();
        if (rect.top() > inLayout.y()) {
            offset = std::min(offset, line.textStart());
        } else if (rect.bottom() <= inLayout.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            *exact = rect.left() <= inLayout.x() && rect.right() >= inLayout.x();
            offset = line.xToCursor(inLayout.x(),
                accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    return block.position() + offset;
}

int RichTextBoxLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (m_paragraphs.empty())
        return accuracy == Qt::ExactHit ? -1 : 0;
    const qreal y = real(fixed(point.y()));
    const QPointF at(real(fixed(point.x())), y);
    // The paragraph there, once those around it are laid out and it stays put; on the edge
    // between two, the one above as well.
    int number = paragraphAt(fixed(y) - m_frameTop);
    QTextBlock block = document()->findBlockByNumber(number);
    bool onEdge = false;
    for (;;) {
        onEdge = number > 0 && fixed(y) == m_frameTop + heightAbove(number);
        if (!m_paragraphs[size_t(number)].exact)
            ensureExact(block, number);
        else if (onEdge && !m_paragraphs[size_t(number) - 1].exact)
            ensureExact(block.previous(), number - 1);
        else
            break;
        const int now = paragraphAt(fixed(y) - m_frameTop);
        if (now != number) {
            number = now;
            block = document()->findBlockByNumber(number);
        }
    }
    // Qt's hit test counts a paragraph's bottom edge as its own: on the edge between two
    // paragraphs it hits the one above.
    if (onEdge) {
        const QTextBlock above = block.previous();
        place(above, number - 1);
        const QTextLayout *layout = above.layout();
        if (y <= layout->position().y() + layout->boundingRect().bottom()) {
            block = above;
            --number;
        }
    }
    // Between two paragraphs, Qt's hit test gives the start of the second; so it does in the
    // part of a margin that belongs to the paragraph before.
    place(block, number);
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.translate(layout->position());
    int position = block.position();
    bool inside = false;
    bool exact = false;
    if (y > rect.bottom()) {
        position += block.length();
    } else if (y >= rect.top() - block.blockFormat().topMargin()) {
        position = hitInParagraph(block, at, accuracy, &exact);
        inside = true;
    }
    sizeMayHaveChanged();
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    // Text being composed counts only when the point lies on its paragraph: below the note the
    // hit is the note's end.
    int lastPosition = document()->rootFrame()->lastPosition();
    if (inside && !layout->preeditAreaText().isEmpty())
        lastPosition += int(layout->preeditAreaText().size());
    return std::clamp(position, 0, lastPosition);
}

// ---- Drawing

void RichTextBoxLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (m_paragraphs.empty())
        return;
    const QSizeF size = documentSize();
    const QRectF frame = QRectF(QPointF(), size).adjusted(real(m_frameLeft), 0, -real(m_frameRight), 0);
    const QRectF clip = context.clip.isValid() ? context.clip & frame : frame;
    int number = context.clip.isValid() ? paragraphAt(fixed(context.clip.top()) - m_frameTop) : 0;
    const qint64 heights = m_total;
    qint64 drawnTo = 0;
    for (QTextBlock block = document()->findBlockByNumber(number); block.isValid();
         block = block.next(), ++number) {
        ensureExact(block, number);
        const qint64 top = place(block, number);
        if (context.clip.isValid() && real(top) > context.clip.bottom())
            break;
        drawParagraph(painter, context, block, clip);
        drawnTo = top - m_paragraphs[size_t(number)].margin + m_paragraphs[size_t(number)].height;
    }
    // What lies below the paragraphs laid out here moved; it is drawn again once the view knows.
    if (m_total != heights || m_pendingShift != 0) {
        m_staleFrom = std::min(m_staleFrom, drawnTo);
        m_sizeTimer.start(0, this);
    }
}

void RichTextBoxLayout::drawParagraph(
    QPainter *painter, const PaintContext &context, const QTextBlock &block, const QRectF &clip) const
{
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.translate(layout->position());
    if (!block.isVisible()
        || (context.clip.isValid()
            && (rect.bottom() < context.clip.y() || rect.top() > context.clip.bottom())))
        return;
    const QTextBlockFormat format = block.blockFormat();
    const QBrush background = format.background();
    if (background != Qt::NoBrush) {
        painter->save();
        painter->setBrushOrigin(rect.topLeft());
        painter->fillRect(rect, background);
        painter->restore();
    }

    QList<QTextLayout::FormatRange> selections;
    const int start = block.position();
    const int length = block.length();
    const QTextCharFormat *selectionFormat = nullptr;
    for (const Selection &range : context.selections) {
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({ from, to - from, range.format });
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
            && block.contains(range.cursor.position())) {
            const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange whole { line.textStart(), line.textLength(), range.format };
            if (whole.start + whole.length == length - 1)
                ++whole.length;
            selections.append(whole);
        }
        if (from < 0 && to >= 1)
            selectionFormat = &range.format;
    }

    const QTextObject *list = document()->objectForFormat(format);
    if (list && list->format().toListFormat().style() != QTextListFormat::ListStyleUndefined)
        drawListItem(painter, context, block, selectionFormat);

    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, QPointF(), selections, clip);
    const bool preediting = context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty();
    if ((context.cursorPosition >= start && context.cursorPosition < start + length) || preediting) {
        const int caret = preediting ? layout->preeditAreaPosition() - (context.cursorPosition + 2)
                                     : context.cursorPosition - start;
        layout->drawCursor(painter, QPointF(), caret, m_cursorWidth);
    }
    painter->setPen(pen);
}

// The bullet or number before a list item, placed and sized as Qt's layout draws it.
void RichTextBoxLayout::drawListItem(QPainter *painter, const PaintContext &context, const QTextBlock &block,
    const QTextCharFormat *selectionFormat) const
{
    const QTextCharFormat charFormat = block.charFormat();
    QFont font(charFormat.font());
    if (paintDevice())
        font = QFont(font, paintDevice());
    const QFontMetrics metrics(font);
    const auto *list = static_cast<const QTextList *>(document()->objectForFormat(block.blockFormat()));
    int style = list->format().style();
    if (block.blockFormat().hasProperty(QTextFormat::ListStyle))
        style = block.blockFormat().intProperty(QTextFormat::ListStyle);
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return;
    const Qt::LayoutDirection direction = block.textDirection();
    QPointF pos = layout->position().toPoint();
    const QRectF textRect = layout->lineAt(0).naturalTextRect();
    pos += textRect.topLeft().toPoint();
    if (direction == Qt::RightToLeft)
        pos.rx() += textRect.width();

    QString itemText;
    QSizeF size;
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        itemText = list->itemText(block);
        size = QSizeF(metrics.horizontalAdvance(itemText), metrics.height());
        break;
    case QTextListFormat::ListSquare:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListDisc:
        size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
        break;
    default:
        return;
    }
    QRectF r(pos, size);
    qreal before = metrics.horizontalAdvance(u' ');
    if (direction == Qt::LeftToRight)
        before = -before - size.width();
    r.translate(before, (metrics.height() / 2) - (size.height() / 2));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selectionFormat) {
        painter->setPen(QPen(selectionFormat->foreground(), 0));
        painter->fillRect(r, selectionFormat->background());
    } else {
        QBrush foreground = charFormat.foreground();
        if (foreground == Qt::NoBrush)
            foreground = context.palette.text();
        painter->setPen(QPen(foreground, 0));
    }
    const QBrush brush = context.palette.brush(QPalette::Text);
    switch (style) {
    case QTextListFormat::ListSquare:
        painter->fillRect(r, brush);
        break;
    case QTextListFormat::ListCircle:
        painter->setPen(QPen(brush, 0));
        painter->drawEllipse(r.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        painter->setBrush(brush);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(r);
        break;
    default: {
        QTextLayout number(itemText, font, paintDevice());
        number.setCacheEnabled(true);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        number.setTextOption(option);
        number.beginLayout();
        QTextLine line = number.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        number.endLayout();
        number.draw(painter, QPointF(r.left(), pos.y()));
        break;
    }
    }
    painter->restore();
}
