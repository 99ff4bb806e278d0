/*
 * Checks a printer service that either writes a PDF file with a given page layout or sends to a
 * printer by name. Each test builds a service and starts a job with PrintBlank. It then reads
 * sizes, converts units, takes the painter or adds pages, and ends the job with EndDoc. Before a
 * job starts or after it ends, queries return empty values or false and leave an error string.
 * Every test function and data row gets a fresh temporary folder for its own job.pdf.
 */
#include "platform/printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Letter at 1200 dpi is 10200 x 13200 pixels; a border of 9 points is 150 pixels, 180 twips.
QPageLayout letterWithBorder(qreal points)
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(points, points, points, points), QPageLayout::Point);
}

} // namespace

class TestPrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sizesOfTheJob();
    void scaleConverts_data();
    void scaleConverts();
    void scaleModeTakesTwipsAndPixels_data();
    void scaleModeTakesTwipsAndPixels();
    void nothingWithoutAJob();
    void pagesReachTheFile();
    void missingPrinterNeverBegins();
    void unwritableFileNeverBegins();

private:
    QString pdfPath() const { return m_dir->filePath(QStringLiteral("job.pdf")); }

    // Kept in an optional so init can replace it: emplace destroys the previous folder before
    // making a new one.
    std::optional<QTemporaryDir> m_dir;
};

void TestPrinter::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so the run leaves the user's own folders
    // alone.
    QStandardPaths::setTestModeEnabled(true);
}

void TestPrinter::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestPrinter::sizesOfTheJob()
{
    QtPrinterService printer(pdfPath(), letterWithBorder(9));
    QVERIFY(printer.PrintBlank());

    QCOMPARE(printer.physicalOffsetX().value_or(-1), 150);
    QCOMPARE(printer.physicalOffsetY().value_or(-1), 150);
    // Width and Height are the whole Letter page in twips: 8.5 × 1440 = 12240 and 11 × 1440 =
    // 15840. The scale sizes subtract the 180-twip border on each side, 360 in all.
    QCOMPARE(printer.Width().value_or(-1), 12240);
    QCOMPARE(printer.Height().value_or(-1), 15840);
    QCOMPARE(printer.ScaleWidth().value_or(-1), 12240.0 - 360);
    QCOMPARE(printer.ScaleHeight().value_or(-1), 15840.0 - 360);
    QVERIFY(printer.setScaleMode(PrinterService::Pixels));
    // In pixel mode the same border is 150 pixels a side, so 10200 − 300 and 13200 − 300.
    QCOMPARE(printer.ScaleWidth().value_or(-1), 10200.0 - 300);
    QCOMPARE(printer.ScaleHeight().value_or(-1), 13200.0 - 300);
    QVERIFY(printer.EndDoc());
}

void TestPrinter::scaleConverts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    // At 1200 dpi, 1200 pixels make 1440 twips, so 150 pixels are 150 × 1.2 = 180 twips. The
    // conversion keeps the sign, so −5 pixels give −6 twips.
    QTest::newRow("pixels to twips") << 150.0 << int(PrinterService::Pixels) << int(PrinterService::Twips)
                                     << 180.0;
    QTest::newRow("twips to pixels") << 1440.0 << int(PrinterService::Twips) << int(PrinterService::Pixels)
                                     << 1200.0;
    QTest::newRow("twips to twips") << 77.0 << int(PrinterService::Twips) << int(PrinterService::Twips)
                                    << 77.0;
    QTest::newRow("negative length") << -5.0 << int(PrinterService::Pixels) << int(PrinterService::Twips)
                                     << -6.0;
}

void TestPrinter::scaleConverts()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QtPrinterService printer(pdfPath(), letterWithBorder(9));
    QVERIFY(printer.PrintBlank());

    // Both axes use the same 1200 dpi, so ScaleX and ScaleY must agree on every row.
    QCOMPARE(printer.ScaleX(value, from, to).value_or(-1), expected);
    QCOMPARE(printer.ScaleY(value, from, to).value_or(-1), expected);
}

void TestPrinter::scaleModeTakesTwipsAndPixels_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("taken");

    // Only the codes of the "twips" and "pixels" rows are taken; the other rows must be refused.
    QTest::newRow("twips") << 1 << true;
    QTest::newRow("pixels") << 3 << true;
    QTest::newRow("user-defined") << 0 << false;
    QTest::newRow("points") << 2 << false;
    QTest::newRow("inches") << 5 << false;
}

void TestPrinter::scaleModeTakesTwipsAndPixels()
{
    QFETCH(int, unit);
    QFETCH(bool, taken);
    QtPrinterService printer(pdfPath(), letterWithBorder(9));
    QVERIFY(printer.PrintBlank());

    // A refused unit is also refused as the source of a conversion, and the refusal leaves an
    // error string. An accepted unit leaves the string empty.
    QCOMPARE(printer.setScaleMode(unit), taken);
    QCOMPARE(printer.ScaleX(1, unit, PrinterService::Twips).has_value(), taken);
    QCOMPARE(printer.errorString().isEmpty(), taken);
}

void TestPrinter::nothingWithoutAJob()
{
    QtPrinterService printer(pdfPath(), letterWithBorder(9));
    // No job exists before PrintBlank, so every query is empty and NewPage and EndDoc fail.
    QVERIFY(!printer.physicalOffsetX());
    QVERIFY(!printer.Width());
    QVERIFY(!printer.ScaleWidth());
    QVERIFY(!printer.ScaleX(1, PrinterService::Pixels, PrinterService::Twips));
    QVERIFY(!printer.hDC());
    QVERIFY(!printer.NewPage());
    QVERIFY(!printer.EndDoc());
    QVERIFY(!printer.errorString().isEmpty());

    QVERIFY(printer.PrintBlank());
    QVERIFY(printer.EndDoc());
    // After EndDoc the painter is gone and a second EndDoc fails, so a job ends only once.
    QVERIFY(!printer.hDC());
    QVERIFY(!printer.NewPage());
    QVERIFY(!printer.EndDoc());
}

void TestPrinter::pagesReachTheFile()
{
    QtPrinterService printer(pdfPath(), letterWithBorder(9));
    QVERIFY(printer.PrintBlank());
    QPainter *first = printer.hDC();
    QVERIFY(first && first->isActive());
    QVERIFY(printer.NewPage());
    // Printing a blank on a running job keeps the job and its painter.
    QVERIFY(printer.PrintBlank());
    QCOMPARE(printer.hDC(), first);
    QVERIFY(printer.EndDoc());

    QFile pdf(pdfPath());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The lookahead skips the "/Type /Pages" tree node, so only page objects count. The two pages
    // are the first one and the one added by NewPage.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    QCOMPARE(QString::fromLatin1(bytes).count(page), 2);
}

void TestPrinter::missingPrinterNeverBegins()
{
    // Given only a name, the service aims at that printer. PrintBlank must fail for it, and the
    // error string must name it.
    QtPrinterService printer(QStringLiteral("penmarl-no-such-printer"));
    QVERIFY(!printer.PrintBlank());
    QVERIFY(printer.errorString().contains(QLatin1String("penmarl-no-such-printer")));
    QVERIFY(!printer.hDC());
    QVERIFY(!printer.Width());
    QVERIFY(!printer.EndDoc());
}

void TestPrinter::unwritableFileNeverBegins()
{
    // The folder does not exist, so the PDF cannot be created and no job starts.
    QtPrinterService printer(m_dir->filePath(QStringLiteral("no-such-folder/job.pdf")), letterWithBorder(9));
    QVERIFY(!printer.PrintBlank());
    QVERIFY(!printer.errorString().isEmpty());
    QVERIFY(!printer.hDC());
}

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
