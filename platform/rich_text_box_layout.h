#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QHash>
#include <QTextBlock>

#include <climits>
#include <vector>

class QTextBlockFormat;

// The editing area's document layout. A paragraph is laid out only when something needs it: it
// is drawn, hit, or asked for its rectangle (the caret's, for one). Until then it has an
// estimated height, and in idle moments the rest are laid out a few milliseconds at a time.
// Once laid out, a paragraph lies exactly where QTextDocument's own layout puts it.
//
// So showing the end of a huge note costs the paragraphs shown, not the whole note, and so does
// a new width. An estimate replaced above the view moves what the view shows; viewShifted()
// says by how much, for the view to follow.
class RichTextBoxLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit RichTextBoxLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // Also lays out the paragraphs above the block that the view could show with it, so that
    // showing this rectangle moves nothing the view shows.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const;
    void setCursorWidth(int width);

    // The view's top and height, in document coordinates.
    void setView(qreal top, qreal height);
    // Paragraphs whose height is still an estimate.
    int estimatedCount() const;
    // Lays out every paragraph that is not yet.
    void layOutAll();

signals:
    // Estimates above the view's top were replaced: what the view showed now lies dy lower.
    void viewShifted(qreal dy);

protected:
    void documentChanged(int from, int oldLength, int length) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Lengths are in 64ths of a pixel, as Qt's layout counts them.
    struct Paragraph
    {
        qint32 height = 0; // the margin above it and its lines
        qint32 margin = 0; // the margin above it, shared with the paragraph before
        qint32 width = 0; // its lines' widest reach, laid out
        // The paragraph it was laid out for: Qt's block and its length then.
        int block = -1;
        int length = 0;
        bool exact = false;
    };
    struct Metrics
    {
        qint32 lineHeight;
        qreal charWidth;
    };

    void readFrame();
    void estimateAll();
    int splice(int from, int length, int *firstNumberOut);
    qint32 marginAbove(const QTextBlock &block) const;
    qint32 estimate(const QTextBlock &block) const;
    const Metrics &metricsOf(const QTextBlock &block) const;
    qint32 indentOf(const QTextBlockFormat &format) const;
    qreal deviceScale() const;
    // Lays out one paragraph.
    void layOut(const QTextBlock &block, int number) const;
    void recountWidest() const;
    void forget(const QTextBlock &block, Paragraph &paragraph) const;
    void ensureExact(const QTextBlock &block, int number) const;
    void layOutAbove(const QTextBlock &block, int number) const;
    // The block's layout placed where it now lies; its top.
    qint64 place(const QTextBlock &block, int number) const;
    void drawParagraph(
        QPainter *painter, const PaintContext &context, const QTextBlock &block, const QRectF &clip) const;
    void drawListItem(QPainter *painter, const PaintContext &context, const QTextBlock &block,
        const QTextCharFormat *selectionFormat) const;
    int hitInParagraph(
        const QTextBlock &block, const QPointF &point, Qt::HitTestAccuracy accuracy, bool *exact) const;
    void sizeMayHaveChanged() const;
    void layOutSomeInIdleTime();
    void restartIdlePassAtView();

    // Sums of heights over paragraph numbers (a Fenwick tree).
    void setHeight(int number, qint32 height) const;
    qint64 heightAbove(int number) const;
    int paragraphAt(qint64 y) const;
    void rebuildSums() const;

    mutable std::vector<Paragraph> m_paragraphs;
    mutable std::vector<qint64> m_sums;
    mutable qint64 m_total = 0;
    mutable int m_estimated = 0;
    mutable qint32 m_widest = 0;
    mutable QHash<int, Metrics> m_metrics;
    mutable QSizeF m_reportedSize;
    mutable QBasicTimer m_sizeTimer;
    mutable QBasicTimer m_idleTimer;
    mutable qint32 m_visibleHeight = 1000 * 64;
    mutable qint64 m_viewTop = 0;
    mutable qint64 m_pendingShift = 0;
    // Below here what is on the screen was drawn before paragraphs above it changed height.
    mutable qint64 m_staleFrom = LLONG_MAX;
    // Where the idle pass goes on: upward from the view, then down from it.
    int m_nextUp = -1;
    int m_nextDown = 0;
    bool m_sweepFound = false;

    qint32 m_frameTop = 0;
    qint32 m_frameBottom = 0;
    qint32 m_frameLeft = 0;
    qint32 m_frameRight = 0;
    qint32 m_contentsWidth = 0;
    qreal m_pageWidth = 0;
    int m_cursorWidth = 1;
};
