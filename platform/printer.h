#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

// A printer seen the way the print procedure drives it: a job that begins with the first blank
// printed, pages drawn through the current page's painter, sizes in twips or device pixels.
// Every operation can fail; a failure is a false or an empty answer, with errorString() saying
// why.
class PrinterService
{
public:
    enum ScaleUnit { Twips = 1, Pixels = 3 };

    virtual ~PrinterService() = default;

    // Prints one blank: begins the job when none is running and makes sure the current page has
    // its painter. Draws nothing.
    virtual bool PrintBlank() = 0;
    // The unit of ScaleWidth and ScaleHeight: Twips or Pixels.
    virtual bool setScaleMode(int unit) = 0;
    // The distance in device pixels from the sheet's left and top edges to the printable area.
    virtual std::optional<int> physicalOffsetX() const = 0;
    virtual std::optional<int> physicalOffsetY() const = 0;
    // A horizontal or vertical length converted between Twips and Pixels.
    virtual std::optional<double> ScaleX(double value, int fromUnit, int toUnit) const = 0;
    virtual std::optional<double> ScaleY(double value, int fromUnit, int toUnit) const = 0;
    // The physical sheet, in twips.
    virtual std::optional<qint32> Width() const = 0;
    virtual std::optional<qint32> Height() const = 0;
    // The printable area, in the scale unit.
    virtual std::optional<double> ScaleWidth() const = 0;
    virtual std::optional<double> ScaleHeight() const = 0;
    // The current page's painter, its origin at the printable area's top-left corner; null
    // when no job is running.
    virtual QPainter *hDC() = 0;
    virtual bool NewPage() = 0;
    // Ends the document and hands it to the spooler.
    virtual bool EndDoc() = 0;
    // Drops a job left running, so that nothing of it carries over into the next: abandoned
    // where the printer allows that, otherwise handed over as it stands. Harmless with none.
    virtual void KillDoc() = 0;

    virtual QString errorString() const = 0;
};

// The printer service over QPrinter at the printer's high resolution. Each job gets a printer
// of its own, set up when the job begins; sizes and offsets are those of the running job (or
// the last one) and fail before the first.
class QtPrinterService : public PrinterService
{
public:
    // The printer of that name or, with no name, the desktop's default printer, looked up
    // anew for every job: with no such printer every job fails to begin.
    explicit QtPrinterService(const QString &printerName = QString());
    // Writes every job to a PDF file on a sheet of this layout; its margins stand for the
    // printer's unprintable border.
    QtPrinterService(const QString &pdfFile, const QPageLayout &layout);
    ~QtPrinterService() override;

    bool PrintBlank() override;
    bool setScaleMode(int unit) override;
    std::optional<int> physicalOffsetX() const override;
    std::optional<int> physicalOffsetY() const override;
    std::optional<double> ScaleX(double value, int fromUnit, int toUnit) const override;
    std::optional<double> ScaleY(double value, int fromUnit, int toUnit) const override;
    std::optional<qint32> Width() const override;
    std::optional<qint32> Height() const override;
    std::optional<double> ScaleWidth() const override;
    std::optional<double> ScaleHeight() const override;
    QPainter *hDC() override;
    bool NewPage() override;
    bool EndDoc() override;
    void KillDoc() override;
    QString errorString() const override;

private:
    std::unique_ptr<QPrinter> createPrinter();
    bool fail(const QString &error) const;
    const QPrinter *jobPrinter() const;
    bool jobRunning() const;
    std::optional<double> twipsPerPixel(bool horizontal) const;
    std::optional<double> scale(double value, int fromUnit, int toUnit, bool horizontal) const;
    std::optional<qint32> sheetLength(bool horizontal) const;
    std::optional<double> printableLength(bool horizontal) const;

    QString m_printerName;
    QString m_pdfFile;
    QPageLayout m_pdfLayout;
    int m_scaleMode = Twips;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    mutable QString m_error;
};
