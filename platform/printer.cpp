/*
 * Runs one print job at a time over a QPrinter and the QPainter that draws on it. PrintBlank
 * creates the printer, either a PDF writer or a named or default device, and begins the painter on
 * it. hDC, NewPage and EndDoc then work only while that painter is active. The size, offset and
 * scale queries read whichever printer was created last, so they still answer after EndDoc but
 * fail before the first PrintBlank and after KillDoc. Every failure stores its message through
 * fail for errorString to return.
 */
#include "platform/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <limits>

namespace {

// A twip is 1/1440 inch, so at 600 dpi one pixel is 1440 / 600 = 2.4 twips.
constexpr double TwipsPerInch = 1440.0;

// The whole sheet in device pixels; pagePixels below is the printable area within it, and the
// physical offsets are the gap between the two.
QRectF paperPixels(const QPrinter &printer)
{
    return printer.paperRect(QPrinter::DevicePixel);
}

QRectF pagePixels(const QPrinter &printer)
{
    return printer.pageRect(QPrinter::DevicePixel);
}

// Rounded to nearest, halves to even; empty when it does not fit 32 bits.
std::optional<qint32> toInt32(double value)
{
    // The negated comparison also yields an empty answer for NaN, since every comparison with NaN
    // is false; 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);
    if (!(std::abs(rounded) <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

} // namespace

QtPrinterService::QtPrinterService(const QString &printerName)
    : m_printerName(printerName)
{
}

QtPrinterService::QtPrinterService(const QString &pdfFile, const QPageLayout &layout)
    : m_pdfFile(pdfFile)
    , m_pdfLayout(layout)
{
}

QtPrinterService::~QtPrinterService()
{
    // A job left running is handed over as it stands, as the spooler would get it at exit;
    // the painter must be done with the printer before the printer goes.
    m_painter.reset();
}

std::unique_ptr<QPrinter> QtPrinterService::createPrinter()
{
    // A PDF file name takes precedence over any printer name.
    if (!m_pdfFile.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdfFile);
        // The layout is applied to every job's new printer, so a layout that fails here makes
        // every job fail to begin.
        if (!printer->setPageLayout(m_pdfLayout)) {
            fail(QStringLiteral("The page layout does not suit the printer."));
            return nullptr;
        }
        return printer;
    }
    const QPrinterInfo info
        = m_printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(m_printerName);
    if (info.isNull()) {
        fail(m_printerName.isEmpty() ? QStringLiteral("There is no default printer.")
                                     : QStringLiteral("There is no printer \"%1\".").arg(m_printerName));
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) {
        fail(QStringLiteral("The printer \"%1\" cannot be used.").arg(info.printerName()));
        return nullptr;
    }
    return printer;
}

// Returns false so that the bool operations can end with return fail(...); the const queries
// report failures through it too, which is why m_error is mutable.
bool QtPrinterService::fail(const QString &error) const
{
    m_error = error;
    return false;
}

// Null only before the first job has begun or after KillDoc; a finished job's printer stays for
// the size queries.
const QPrinter *QtPrinterService::jobPrinter() const
{
    if (!m_printer)
        fail(QStringLiteral("No print job has begun."));
    return m_printer.get();
}

bool QtPrinterService::jobRunning() const
{
    return m_painter && m_painter->isActive();
}

bool QtPrinterService::PrintBlank()
{
    // A second blank within a running job changes nothing.
    if (jobRunning())
        return true;
    // The painter of an ended job belongs to the old printer; it goes first.
    m_painter.reset();
    // The old printer goes here, so sizes read after this come from the new job.
    m_printer = createPrinter();
    if (!m_printer)
        return false;
    m_painter = std::make_unique<QPainter>();
    // When begin fails the printer is kept, so sizes can still be read, but jobRunning stays false
    // and drawing calls fail.
    if (!m_painter->begin(m_printer.get()))
        return fail(QStringLiteral("The print job could not begin."));
    return true;
}

bool QtPrinterService::setScaleMode(int unit)
{
    // Any other value leaves the current mode in place.
    if (unit != Twips && unit != Pixels)
        return fail(QStringLiteral("Scale mode %1 is not offered.").arg(unit));
    m_scaleMode = unit;
    return true;
}

std::optional<int> QtPrinterService::physicalOffsetX() const
{
    const QPrinter *printer = jobPrinter();
    if (!printer)
        return std::nullopt;
    return toInt32(pagePixels(*printer).left() - paperPixels(*printer).left());
}

std::optional<int> QtPrinterService::physicalOffsetY() const
{
    const QPrinter *printer = jobPrinter();
    if (!printer)
        return std::nullopt;
    return toInt32(pagePixels(*printer).top() - paperPixels(*printer).top());
}

std::optional<double> QtPrinterService::twipsPerPixel(bool horizontal) const
{
    const QPrinter *printer = jobPrinter();
    if (!printer)
        return std::nullopt;
    // The painter draws at the logical resolution, so lengths are measured in it too.
    const int dpi = horizontal ? printer->logicalDpiX() : printer->logicalDpiY();
    if (dpi <= 0) {
        fail(QStringLiteral("The printer reports no resolution."));
        return std::nullopt;
    }
    return TwipsPerInch / dpi;
}

std::optional<double> QtPrinterService::scale(double value, int fromUnit, int toUnit, bool horizontal) const
{
    const auto known = [](int unit) { return unit == Twips || unit == Pixels; };
    if (!known(fromUnit) || !known(toUnit)) {
        fail(QStringLiteral("Only twips and pixels convert."));
        return std::nullopt;
    }
    const std::optional<double> perPixel = twipsPerPixel(horizontal);
    if (!perPixel)
        return std::nullopt;
    // Every conversion goes through twips: 300 pixels at 600 dpi becomes 300 × 2.4 = 720 twips,
    // and back to pixels as 720 / 2.4 = 300.
    const double twips = fromUnit == Pixels ? value * *perPixel : value;
    return toUnit == Pixels ? twips / *perPixel : twips;
}

std::optional<double> QtPrinterService::ScaleX(double value, int fromUnit, int toUnit) const
{
    return scale(value, fromUnit, toUnit, true);
}

std::optional<double> QtPrinterService::ScaleY(double value, int fromUnit, int toUnit) const
{
    return scale(value, fromUnit, toUnit, false);
}

std::optional<qint32> QtPrinterService::sheetLength(bool horizontal) const
{
    const QPrinter *printer = jobPrinter();
    if (!printer)
        return std::nullopt;
    // Always in twips, whatever the scale mode is.
    const QRectF paper = paperPixels(*printer);
    const std::optional<double> twips
        = scale(horizontal ? paper.width() : paper.height(), Pixels, Twips, horizontal);
    return twips ? toInt32(*twips) : std::nullopt;
}

std::optional<qint32> QtPrinterService::Width() const
{
    return sheetLength(true);
}

std::optional<qint32> QtPrinterService::Height() const
{
    return sheetLength(false);
}

std::optional<double> QtPrinterService::printableLength(bool horizontal) const
{
    const QPrinter *printer = jobPrinter();
    if (!printer)
        return std::nullopt;
    const QRectF page = pagePixels(*printer);
    // The unit follows setScaleMode; in Pixels the answer is the page rectangle's own length in
    // device pixels.
    return scale(horizontal ? page.width() : page.height(), Pixels, m_scaleMode, horizontal);
}

std::optional<double> QtPrinterService::ScaleWidth() const
{
    return printableLength(true);
}

std::optional<double> QtPrinterService::ScaleHeight() const
{
    return printableLength(false);
}

QPainter *QtPrinterService::hDC()
{
    if (!jobRunning()) {
        fail(QStringLiteral("No print job is running."));
        return nullptr;
    }
    return m_painter.get();
}

bool QtPrinterService::NewPage()
{
    if (!jobRunning())
        return fail(QStringLiteral("No print job is running."));
    if (!m_printer->newPage())
        return fail(QStringLiteral("The printer could not start a new page."));
    return true;
}

bool QtPrinterService::EndDoc()
{
    if (!jobRunning())
        return fail(QStringLiteral("No print job is running."));
    // A painter that ends without complaint still fails the job when the printer has entered its
    // error state.
    if (!m_painter->end() || m_printer->printerState() == QPrinter::Error)
        return fail(QStringLiteral("The printer could not finish the job."));
    return true;
}

void QtPrinterService::KillDoc()
{
    if (!jobRunning())
        return;
    // The printer is aborted before the painter ends, so ending the painter does not hand the job
    // over as a finished one.
    m_printer->abort();
    m_painter->end();
    // Both are dropped, so the queries fail until the next PrintBlank creates a new printer.
    m_painter.reset();
    m_printer.reset();
}

QString QtPrinterService::errorString() const
{
    return m_error;
}
