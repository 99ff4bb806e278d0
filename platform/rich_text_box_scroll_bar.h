#pragma once

#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>

class QStyle;

// A scroll bar that keeps the picture the style last drew of it and shows it again for as long
// as nothing the picture depends on has changed.
//
// While both of a QTextEdit's scroll bars are shown, every typed key lays them out again, and
// that repaints both; drawn by the style each time, those repaints cost a good part of a key.
// Whatever the style cannot be trusted to draw the same from the same state (hover, a pressed
// button, scroll bars that fade) is drawn by QScrollBar itself, as always.
class CachedScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // A range no longer than this many pixels counts as none, so the bar does not show for it.
    // Text that fills a wrapped line exactly may reach past the line's width by a glyph's side
    // bearing (its ink does not), and Qt counts that into the document's width: the range it then
    // gets, a pixel or two, would only scroll the blank margin beside the text into view.
    void setNegligibleRange(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    bool pictureShows(const QStyleOptionSlider &option) const;

    QPixmap m_picture;
    // What m_picture was drawn from.
    QStyleOptionSlider m_drawn;
    QPointer<QStyle> m_drawnBy;
    int m_negligibleRange = 0;
};
