#include "links/hyperlink_lookup.h"

#include "links/link_rules.h"
#include "links/text_scan.h"
#include "platform/rich_text_box.h"

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any screen, and small enough that the control's own arithmetic cannot overflow.
constexpr double kFarthestTwips = 1 << 29;

void setPointerIfChanged(RichTextBox &rch, int pointer)
{
    if (rch.MousePointer() != pointer)
        rch.setMousePointer(pointer);
}

} // namespace

int twipsToPixels(float twips, int twipsPerPixel)
{
    // nearbyint rounds in the default mode, to nearest with halves to even.
    double rounded = std::nearbyint(double(twips));
    rounded = std::isnan(rounded) ? 0.0 : std::clamp(rounded, -kFarthestTwips, kFarthestTwips);
    return int(qint64(rounded) / qMax(twipsPerPixel, 1));
}

QString GetHyperlink(RichTextBox &rch, float X, float Y)
{
    const int perPixel = rch.twipsPerPixel();
    const qsizetype p = rch.charFromPos(QPoint(twipsToPixels(X, perPixel), twipsToPixels(Y, perPixel)));
    if (p <= 0)
        return {};
    // Right of a line's end the nearest character is its break: that is no word.
    if (rch.charAt(p) == u'\r') {
        rch.setMousePointer(RichTextBox::DefaultPointer);
        return {};
    }

    // Both ends are sought from the character before the nearest one: the pointer shows on the
    // space after a word, and not on the first letter of a word that follows a space.
    const qsizetype start = lastOf(rch, p - 1, 0, u" \r\n") + 1;
    qsizetype end = firstOf(rch, p - 1, u" \r");
    if (end < 0)
        end = rch.TextLength();
    const QString word = end > start ? rch.textMid(start, end - start) : QString();

    setPointerIfChanged(rch, isLink(word) ? RichTextBox::CustomPointer : RichTextBox::DefaultPointer);
    return word;
}
