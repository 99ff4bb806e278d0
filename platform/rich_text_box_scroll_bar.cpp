/*
 * Keeps a pixmap of the style's drawing of the bar and paints from it while the style option, the
 * style and the device pixel ratio match those it was drawn with. Hover, a pressed part, a held
 * mouse button or a transient style go to QScrollBar's own painting and drop the pixmap.
 * Separately, any range no wider than the negligible range is collapsed to empty before QScrollBar
 * sees it.
 */
#include "platform/rich_text_box_scroll_bar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

void CachedScrollBar::setNegligibleRange(int pixels)
{
    m_negligibleRange = qMax(0, pixels);
    // Reapplies the rule to the current range, so a new threshold acts at once.
    sliderChange(SliderRangeChange);
}

void CachedScrollBar::sliderChange(SliderChange change)
{
    // Example: with a negligible range of 2, a range of 0..2 becomes 0..0, while 0..3 passes on
    // unchanged.
    if (change == SliderRangeChange && maximum() > minimum() && maximum() - minimum() <= m_negligibleRange) {
        // Comes back here once more, with nothing left to do.
        setRange(minimum(), minimum());
        return;
    }
    QScrollBar::sliderChange(change);
}

bool CachedScrollBar::pictureShows(const QStyleOptionSlider &option) const
{
    const QStyleOptionSlider &d = m_drawn;
    // If the style that drew the picture is deleted, the QPointer reads null, never equals
    // style(), and the picture is redrawn.
    return !m_picture.isNull() && m_drawnBy == style() && m_picture.devicePixelRatio() == devicePixelRatio()
        && option.rect == d.rect && option.state == d.state && option.direction == d.direction
        && option.palette == d.palette && option.orientation == d.orientation && option.minimum == d.minimum
        && option.maximum == d.maximum && option.sliderPosition == d.sliderPosition
        && option.sliderValue == d.sliderValue && option.singleStep == d.singleStep
        && option.pageStep == d.pageStep && option.upsideDown == d.upsideDown
        && option.subControls == d.subControls && option.activeSubControls == d.activeSubControls;
}

void CachedScrollBar::paintEvent(QPaintEvent *event)
{
    // Hover and a pressed part are state that only QScrollBar knows.
    const bool live = underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton
        || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    if (live) {
        // Dropped so that the next quiet paint draws afresh instead of showing a picture from
        // before the hover.
        m_picture = QPixmap();
        QScrollBar::paintEvent(event);
        return;
    }
    // As QScrollBar draws itself when the pointer is elsewhere.
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Fixing all parts and no active part keeps hover differences out of the comparison.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    if (!pictureShows(option)) {
        const qreal ratio = devicePixelRatio();
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        // Pixels the style leaves unpainted stay transparent.
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        m_drawn = option;
        m_drawnBy = style();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
