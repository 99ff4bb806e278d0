#include "print/print_rtf.h"

#include "platform/printer.h"
#include "platform/rich_text_box.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Int32 = std::numeric_limits<qint32>;

// Rounded to nearest, halves to even; empty when absent or when it does not fit 32 bits.
std::optional<qint32> toInt32(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    if (!(rounded >= Int32::min() && rounded <= Int32::max()))
        return std::nullopt;
    return qint32(rounded);
}

// a - b, empty when the difference leaves 32 bits.
std::optional<qint32> subtract(std::optional<qint32> a, qint32 b)
{
    if (!a)
        return std::nullopt;
    const qint64 difference = qint64(*a) - b;
    if (difference < Int32::min() || difference > Int32::max())
        return std::nullopt;
    return qint32(difference);
}

// The distance from the sheet's edge to the printable area, in twips.
std::optional<qint32> physicalOffset(const PrinterService &printer, bool horizontal)
{
    const std::optional<int> pixels = horizontal ? printer.physicalOffsetX() : printer.physicalOffsetY();
    if (!pixels)
        return std::nullopt;
    constexpr int from = PrinterService::Pixels;
    constexpr int to = PrinterService::Twips;
    return toInt32(horizontal ? printer.ScaleX(*pixels, from, to) : printer.ScaleY(*pixels, from, to));
}

// Edges in twips from the printable area's top-left corner; right and bottom lie just outside.
struct Edges
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
};

struct Margins
{
    qint32 left, top, right, bottom;
};

std::optional<Edges> drawingEdges(const PrinterService &printer, const Margins &margins)
{
    const std::optional<qint32> offsetX = physicalOffset(printer, true);
    if (!offsetX)
        return std::nullopt;
    const std::optional<qint32> offsetY = physicalOffset(printer, false);
    if (!offsetY)
        return std::nullopt;
    const std::optional<qint32> left = subtract(margins.left, *offsetX);
    const std::optional<qint32> top = left ? subtract(margins.top, *offsetY) : std::nullopt;
    const std::optional<qint32> right
        = top ? subtract(subtract(printer.Width(), margins.right), *offsetX) : std::nullopt;
    const std::optional<qint32> bottom
        = right ? subtract(subtract(printer.Height(), margins.bottom), *offsetY) : std::nullopt;
    if (!bottom)
        return std::nullopt;
    return Edges { *left, *top, *right, *bottom };
}

std::optional<Edges> pageEdges(const PrinterService &printer)
{
    const std::optional<qint32> width = toInt32(printer.ScaleWidth());
    const std::optional<qint32> height = width ? toInt32(printer.ScaleHeight()) : std::nullopt;
    if (!height)
        return std::nullopt;
    return Edges { 0, 0, *width, *height };
}

// A printer whose unprintable border is wider than a margin would cut off whatever is drawn
// on that border, so the text keeps to what the printer can print. No room left is a failure.
std::optional<QRect> printableRect(const Edges &wanted, const Edges &page)
{
    const qint32 left = std::max(wanted.left, page.left);
    const qint32 top = std::max(wanted.top, page.top);
    const qint32 right = std::min(wanted.right, page.right);
    const qint32 bottom = std::min(wanted.bottom, page.bottom);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return QRect(left, top, right - left, bottom - top);
}

QRect toRect(const Edges &edges)
{
    return QRect(edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
}

} // namespace

bool PrintRTF(RichTextBox &rtf, PrinterService &printer, int nnLeftMarginWidth, int nnTopMarginHeight,
    int nnRightMarginWidth, int nnBottomMarginHeight)
{
    // A job that failed left its layout behind, made for another printer and perhaps for other
    // text, and may have left its job running, which the next pages would go on: nothing
    // carries over from one job to the next.
    rtf.endFormatRange();
    printer.KillDoc();
    if (!printer.PrintBlank() || !printer.setScaleMode(PrinterService::Twips))
        return false;
    const std::optional<Edges> wanted = drawingEdges(
        printer, { nnLeftMarginWidth, nnTopMarginHeight, nnRightMarginWidth, nnBottomMarginHeight });
    if (!wanted)
        return false;
    const std::optional<Edges> page = pageEdges(printer);
    if (!page)
        return false;
    const std::optional<QRect> rect = printableRect(*wanted, *page);
    if (!rect)
        return false;
    const QRect pageRect = toRect(*page);

    const qsizetype textLength = rtf.TextLength();
    qsizetype from = 0;
    bool stalled = false;
    for (;;) {
        QPainter *hdc = printer.hDC();
        if (!hdc)
            return false;
        const qsizetype next = rtf.formatRange(hdc, *rect, pageRect, from);
        if (next >= textLength)
            break;
        // A page that takes nothing would be followed by blank pages without end.
        if (next <= from) {
            stalled = true;
            break;
        }
        from = next;
        if (!printer.NewPage() || !printer.PrintBlank())
            return false;
    }
    if (!printer.EndDoc())
        return false;
    rtf.endFormatRange();
    // The job is whole only when the text ran out, not when the layout stopped taking it.
    return !stalled;
}
