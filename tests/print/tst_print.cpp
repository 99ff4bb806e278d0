/*
 * Prints rich text boxes through PrintRTF to PDF files and reads the pages back with pdftotext and
 * pdftoppm, checking the printed text, how pages fill, the margins, the rounding of the offset,
 * the selection, the formatting, and how failures end a job. QtPrinterService writes a PDF on a
 * Letter page with a given unprintable border. ScriptedPrinter wraps it to record the order of
 * calls, to fail one chosen call, or to answer ScaleX itself. init gives each test run a fresh
 * temporary directory that holds the PDFs.
 */
#include "platform/printer.h"
#include "platform/rich_text_box.h"
#include "print/print_rtf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The margins of the print command, in points (20 twips each).
constexpr qreal LeftMargin = 25;
// All margins are 25 points except the right margin, which is 125 points, matching the 500 and
// 2500 twips passed to PrintRTF.
constexpr qreal TopMargin = 25;
constexpr qreal RightMargin = 125;
constexpr qreal BottomMargin = 25;
// Rounding in the PDF and the word boxes of pdftotext.
constexpr qreal Slack = 0.5;

// One word as pdftotext reports it, with its box in points from the top left of the page.
struct Word
{
    QRectF box;
    QString text;
};

// A page's size in points and its words in the order pdftotext lists them.
struct Page
{
    QSizeF size;
    QList<Word> words;
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, takes more than 60 seconds or exits with a non-zero code yields
    // an empty string, so the checks that follow see no text or no pages.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString printedText(const QString &pdf)
{
    // simplified() collapses all whitespace, so the comparison ignores how lines and pages break
    // the text.
    return run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }).simplified();
}

QList<Page> printedPages(const QString &pdf)
{
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") }));
    QList<Page> pages;
    while (!xml.atEnd()) {
        // Only start elements are handled; the values of a word are read from its attributes and
        // its text.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&a](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            // Each page element starts a new Page; the words that follow belong to it.
            pages.append({ QSizeF(number("width"), number("height")), {} });
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box(
                QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            pages.last().words.append({ box, xml.readElementText() });
        }
    }
    return pages;
}

// Where two long texts first part, with some text on either side; empty when they agree.
QString firstDifference(const QString &actual, const QString &expected)
{
    qsizetype i = 0;
    // i stops at the first unequal character or at the end of the shorter text; if one text is a
    // prefix of the other, the difference is reported at its end.
    while (i < actual.size() && i < expected.size() && actual.at(i) == expected.at(i))
        ++i;
    if (i == actual.size() && i == expected.size())
        return QString();
    // Shows 40 characters before the difference and up to 40 after it, taken from the same offset
    // in both texts.
    const qsizetype from = qMax(qsizetype(0), i - 40);
    return QStringLiteral("at %1: printed \"%2\", expected \"%3\"")
        .arg(i)
        .arg(actual.mid(from, 80), expected.mid(from, 80));
}

QRectF wordsBounds(const Page &page)
{
    QRectF bounds;
    // A null QRectF stands for "no word yet", so the first box is taken as it is; a page with no
    // words gives a null rectangle.
    for (const Word &word : page.words)
        bounds = bounds.isNull() ? word.box : bounds.united(word.box);
    return bounds;
}

// The words of a page grouped into printed lines, top to bottom.
QList<QList<Word>> printedLines(const Page &page)
{
    QList<QList<Word>> lines;
    for (const Word &word : page.words) {
        // A word starts a new line when its top differs from the first word of the current line by
        // more than 1 point; this assumes that pdftotext lists words line by line.
        if (lines.isEmpty() || qAbs(lines.last().first().box.top() - word.box.top()) > 1)
            lines.append(QList<Word>());
        lines.last().append(word);
    }
    return lines;
}

QPageLayout letterWithBorder(const QMarginsF &border)
{
    // The border is the page's unprintable area in points.
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, border, QPageLayout::Point);
}

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1 of the notes").arg(i);
    // The lines are joined with CRLF, so each one becomes its own paragraph in the box.
    return lines.join(QStringLiteral("\r\n"));
}

QString longParagraph(int words)
{
    QStringList text;
    for (int i = 1; i <= words; ++i)
        text << QStringLiteral("word%1").arg(i);
    // Joined with spaces only, so the text is one paragraph that has to wrap and run across pages.
    return text.join(QLatin1Char(' '));
}

QString wrappedParagraphs(int count)
{
    QStringList paragraphs;
    for (int i = 1; i <= count; ++i)
        paragraphs << QStringLiteral("Paragraph %1 runs on long enough to wrap at the right margin "
                                     "of the sheet, twice or more, before it ends here.")
                          .arg(i);
    // Each paragraph wraps over two or more lines, so the text tests the right margin as well as
    // the left one.
    return paragraphs.join(QStringLiteral("\r\n"));
}

// Stands in front of a real printer: records every call, and can fail one of them or answer
// ScaleX itself.
class ScriptedPrinter : public PrinterService
{
public:
    explicit ScriptedPrinter(PrinterService &real)
        : m_real(real)
    {
    }

    // Each forwarding method first records its name through proceed; a refused call is not passed
    // on and reports failure, nullopt or a null painter.
    bool PrintBlank() override { return proceed("PrintBlank") && m_real.PrintBlank(); }
    bool setScaleMode(int unit) override { return proceed("setScaleMode") && m_real.setScaleMode(unit); }
    std::optional<int> physicalOffsetX() const override
    {
        return proceed("physicalOffsetX") ? m_real.physicalOffsetX() : std::nullopt;
    }
    std::optional<int> physicalOffsetY() const override
    {
        return proceed("physicalOffsetY") ? m_real.physicalOffsetY() : std::nullopt;
    }
    std::optional<double> ScaleX(double value, int fromUnit, int toUnit) const override
    {
        if (!proceed("ScaleX"))
            return std::nullopt;
        // A set scaleXAnswer replaces the real printer's answer, but the call is still recorded,
        // and it can still fail.
        return scaleXAnswer ? scaleXAnswer : m_real.ScaleX(value, fromUnit, toUnit);
    }
    std::optional<double> ScaleY(double value, int fromUnit, int toUnit) const override
    {
        return proceed("ScaleY") ? m_real.ScaleY(value, fromUnit, toUnit) : std::nullopt;
    }
    std::optional<qint32> Width() const override { return proceed("Width") ? m_real.Width() : std::nullopt; }
    std::optional<qint32> Height() const override
    {
        return proceed("Height") ? m_real.Height() : std::nullopt;
    }
    std::optional<double> ScaleWidth() const override
    {
        return proceed("ScaleWidth") ? m_real.ScaleWidth() : std::nullopt;
    }
    std::optional<double> ScaleHeight() const override
    {
        return proceed("ScaleHeight") ? m_real.ScaleHeight() : std::nullopt;
    }
    QPainter *hDC() override { return proceed("hDC") ? m_real.hDC() : nullptr; }
    bool NewPage() override { return proceed("NewPage") && m_real.NewPage(); }
    bool EndDoc() override { return proceed("EndDoc") && m_real.EndDoc(); }
    // Not one of the steps whose order is checked: every command begins with it.
    void KillDoc() override { m_real.KillDoc(); }
    QString errorString() const override { return m_real.errorString(); }

    // mutable, because const methods such as Width also have to record their call.
    mutable QStringList calls;
    // Empty by default, and no recorded name is empty, so nothing fails until a name is set.
    QString failing;
    // Counts from 1: the number of the call to the failing name that is refused.
    int failingCall = 1;
    std::optional<double> scaleXAnswer;

private:
    bool proceed(const char *operation) const
    {
        const QString name = QString::fromLatin1(operation);
        calls << name;
        // Refuses only the call where the name matches and this is its failingCall-th occurrence;
        // for example, with "hDC" and 2, the first painter is given and the second is refused.
        // Later calls go through again.
        return name != failing || calls.count(name) != failingCall;
    }

    // A reference only: the real service must outlive this wrapper.
    PrinterService &m_real;
};

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void printsEveryCharacterOnce_data();
    void printsEveryCharacterOnce();
    void fillsEachPageBeforeTheNext();
    void textBlockKeepsTheMargins_data();
    void textBlockKeepsTheMargins();
    void offsetRoundsHalvesToEven_data();
    void offsetRoundsHalvesToEven();
    void selectionChangesNothing_data();
    void selectionChangesNothing();
    void formattingSurvives();
    void nothingCarriesOverToTheNextJob();
    void failedJobLeavesNothingBehind();
    void stepsInOrder();
    void failingStepEndsAtOnce_data();
    void failingStepEndsAtOnce();
    void impossibleMarginsFail_data();
    void impossibleMarginsFail();
    void missingPrinterFails();

private:
    QString pdfPath(const QString &name) const { return m_dir->filePath(name + QStringLiteral(".pdf")); }
    bool print(RichTextBox &box, const QString &pdf, const QMarginsF &border = QMarginsF(10, 10, 10, 10));

    // Held in an optional so init can replace it with a fresh directory.
    std::optional<QTemporaryDir> m_dir;
};

void TestPrint::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Both tools are needed to read what was printed; without them, every test is skipped instead
    // of failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are needed to read the printed pages");
}

void TestPrint::init()
{
    // emplace destroys the previous QTemporaryDir, which removes its files, so no test reads
    // another test's PDF.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

bool TestPrint::print(RichTextBox &box, const QString &pdf, const QMarginsF &border)
{
    QtPrinterService printer(pdf, letterWithBorder(border));
    // The margins in twips: 500 is 25 points and 2500 is 125 points, matching the constants above.
    return PrintRTF(box, printer, 500, 500, 2500, 500);
}

void TestPrint::printsEveryCharacterOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onePage");

    QTest::newRow("empty notes") << QString() << true;
    QTest::newRow("short note") << QStringLiteral("Buy milk\r\nCall Anna at noon") << true;
    // Trailing line breaks must not push anything onto a second page.
    QTest::newRow("note ending with line breaks") << QStringLiteral("Last words\r\n\r\n") << true;
    QTest::newRow("many short lines") << numberedLines(200) << false;
    QTest::newRow("one paragraph over several pages") << longParagraph(2500) << false;
}

void TestPrint::printsEveryCharacterOnce()
{
    QFETCH(QString, text);
    QFETCH(bool, onePage);
    RichTextBox box;
    box.setText(text);
    const QString pdf = pdfPath(QStringLiteral("notes"));

    QVERIFY(print(box, pdf));

    // An empty difference means that every character of the box was printed once, in order, apart
    // from whitespace.
    QCOMPARE(firstDifference(printedText(pdf), box.Text().simplified()), QString());
    const qsizetype pages = printedPages(pdf).size();
    if (onePage)
        QCOMPARE(pages, 1);
    else
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
}

void TestPrint::fillsEachPageBeforeTheNext()
{
    const int lineCount = 150;
    RichTextBox box;
    box.setText(numberedLines(lineCount));
    const QString pdf = pdfPath(QStringLiteral("lines"));
    QVERIFY(print(box, pdf));

    const QList<Page> pages = printedPages(pdf);
    QVERIFY(pages.size() > 1);
    const QList<QList<Word>> first = printedLines(pages.first());
    // The number of lines on the first page is the capacity of a full page.
    const qsizetype perPage = first.size();
    QVERIFY(perPage > 1);
    // The pages must be exactly as many as needed: 150 lines at n per page is ⌈150 / n⌉ pages,
    // computed as (150 + n − 1) / n.
    QCOMPARE(pages.size(), (lineCount + perPage - 1) / perPage);
    for (qsizetype i = 0; i + 1 < pages.size(); ++i)
        QCOMPARE(printedLines(pages.at(i)).size(), perPage);

    // A full page leaves no room for one more line above the bottom margin.
    const qreal pitch = (first.last().first().box.top() - first.first().first().box.top()) / (perPage - 1);
    // The border is only 10 points here, so the 25-point top and bottom margins bound the usable
    // height.
    const qreal room = pages.first().size.height() - TopMargin - BottomMargin;
    QVERIFY2(perPage * pitch <= room + Slack,
        qPrintable(QStringLiteral("%1 x %2 > %3").arg(perPage).arg(pitch).arg(room)));
    // One more line would not have fitted, so the page was not cut short.
    QVERIFY2((perPage + 1) * pitch > room,
        qPrintable(QStringLiteral("%1 x %2 <= %3").arg(perPage + 1).arg(pitch).arg(room)));
}

void TestPrint::textBlockKeepsTheMargins_data()
{
    QTest::addColumn<QMarginsF>("border");

    QTest::newRow("no unprintable border") << QMarginsF(0, 0, 0, 0);
    QTest::newRow("narrow border") << QMarginsF(10, 10, 10, 10);
    QTest::newRow("uneven border") << QMarginsF(3, 17, 40, 12);
    // The text keeps to what the printer can print instead of being cut off.
    QTest::newRow("border wider than the margins") << QMarginsF(36, 40, 130, 50);
}

void TestPrint::textBlockKeepsTheMargins()
{
    QFETCH(QMarginsF, border);
    RichTextBox box;
    box.setText(wrappedParagraphs(60));
    const QString pdf = pdfPath(QStringLiteral("margins"));
    QVERIFY(print(box, pdf, border));

    const QList<Page> pages = printedPages(pdf);
    QVERIFY(pages.size() > 1);
    QCOMPARE(firstDifference(printedText(pdf), box.Text().simplified()), QString());
    // The text starts at the larger of margin and border, since the printer cannot print inside
    // the border.
    const qreal left = qMax(LeftMargin, border.left());
    const qreal top = qMax(TopMargin, border.top());
    for (const Page &page : pages) {
        const QRectF block = wordsBounds(page);
        // Each page's own width and height are used for the right and bottom limits.
        const qreal right = page.size.width() - qMax(RightMargin, border.right());
        const qreal bottom = page.size.height() - qMax(BottomMargin, border.bottom());
        // Word boxes can start a little inside the margin box, so up to 2 points past the edge are
        // allowed on the left and top.
        QVERIFY2(block.left() >= left - Slack && block.left() <= left + 2,
            qPrintable(QString::number(block.left())));
        QVERIFY2(
            block.top() >= top - Slack && block.top() <= top + 2, qPrintable(QString::number(block.top())));
        QVERIFY2(block.right() <= right + Slack, qPrintable(QString::number(block.right())));
        QVERIFY2(block.bottom() <= bottom + Slack, qPrintable(QString::number(block.bottom())));
    }
}

void TestPrint::offsetRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("offsetTwips");
    QTest::addColumn<int>("rounded");

    // Half twips round to the even neighbour: 200.5 gives 200 and 201.5 gives 202.
    QTest::newRow("half rounds down to even") << 200.5 << 200;
    QTest::newRow("half rounds up to even") << 201.5 << 202;
    QTest::newRow("below half") << 203.4 << 203;
    QTest::newRow("above half") << 196.6 << 197;
}

void TestPrint::offsetRoundsHalvesToEven()
{
    QFETCH(double, offsetTwips);
    QFETCH(int, rounded);
    RichTextBox box;
    box.setText(QStringLiteral("Where does this start?"));
    const auto leftEdge = [&box, this](std::optional<double> offset) -> qreal {
        const QString pdf = pdfPath(QStringLiteral("offset"));
        QtPrinterService real(pdf, letterWithBorder(QMarginsF(10, 10, 10, 10)));
        ScriptedPrinter printer(real);
        // scaleXAnswer stands for the printer's left offset in twips; an empty optional keeps the
        // real answer.
        printer.scaleXAnswer = offset;
        if (!PrintRTF(box, printer, 500, 500, 2500, 500))
            return -1;
        const QList<Page> pages = printedPages(pdf);
        return pages.isEmpty() ? -1 : wordsBounds(pages.first()).left();
    };

    // The offset of exactly 200 twips is the reference for each row.
    const qreal exact = leftEdge(200);
    const qreal shifted = leftEdge(offsetTwips);
    QVERIFY(exact > 0 && shifted > 0);
    // Every twip of offset moves the text a twentieth of a point to the left.
    QVERIFY2(qAbs((exact - shifted) - (rounded - 200) / 20.0) < 0.02,
        qPrintable(QStringLiteral("%1 against %2").arg(shifted).arg(exact)));
}

void TestPrint::selectionChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    QTest::newRow("word selected in a short note") << QStringLiteral("Buy milk\r\nCall Anna") << 4 << 4;
    QTest::newRow("selection across pages") << numberedLines(150) << 1000 << 2000;
    // The caret placed after the last character, with nothing selected.
    QTest::newRow("caret at the end") << numberedLines(150) << int(numberedLines(150).size()) << 0;
}

void TestPrint::selectionChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    RichTextBox box;
    box.setText(text);
    const QString plain = pdfPath(QStringLiteral("plain"));
    // The box is first printed without a selection, as the reference.
    QVERIFY(print(box, plain));

    box.setSelStart(selStart);
    box.setSelLength(selLength);
    const QString selected = pdfPath(QStringLiteral("selected"));
    QVERIFY(print(box, selected));

    // A selection must change neither the printed text nor where the words land on any page.
    QCOMPARE(printedText(selected), printedText(plain));
    const QList<Page> before = printedPages(plain);
    const QList<Page> after = printedPages(selected);
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        QCOMPARE(wordsBounds(after.at(i)), wordsBounds(before.at(i)));
    // Printing must also leave the box's selection as it was.
    QCOMPARE(box.SelStart(), selStart);
    QCOMPARE(box.SelLength(), selLength);
}

void TestPrint::formattingSurvives()
{
    RichTextBox box;
    box.setText(QStringLiteral("plainword boldword"));
    // Characters 10 to 17 are "boldword", after "plainword" and the space.
    box.setSelStart(10);
    box.setSelLength(8);
    box.setSelColor(0x00FF0000); // blue, as 0x00BBGGRR
    box.setSelBold(true);
    // The caret goes back to the start before printing.
    box.setSelStart(0);
    const QString pdf = pdfPath(QStringLiteral("formatted"));
    QVERIFY(print(box, pdf));

    const QList<Word> words = printedPages(pdf).value(0).words;
    // Exactly two words on the first page; value(0) gives an empty page if the PDF has none, so
    // the count fails instead of crashing.
    QCOMPARE(words.size(), 2);
    // Bold letters are wider: the bold word outgrows the plain one of equal length.
    QVERIFY(words.at(1).box.width() > words.at(0).box.width());

    const QString prefix = m_dir->filePath(QStringLiteral("page"));
    // Renders the first page at 100 dpi to prefix.png, so the colour can be checked in pixels.
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf, prefix });
    const QImage image(prefix + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    qsizetype blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts clearly blue pixels: strong blue with little red and green.
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    QVERIFY2(blue > 20, qPrintable(QString::number(blue)));
}

void TestPrint::nothingCarriesOverToTheNextJob()
{
    RichTextBox box;
    box.setText(QStringLiteral("The first draft"));
    // The first job is only there to leave possible state behind for the second.
    QVERIFY(print(box, pdfPath(QStringLiteral("first"))));

    box.setText(QStringLiteral("The second thoughts"));
    const QString second = pdfPath(QStringLiteral("second"));
    QVERIFY(print(box, second));
    // The second PDF must hold only the second text, nothing from the first job.
    QCOMPARE(printedText(second), QStringLiteral("The second thoughts"));
}

void TestPrint::failedJobLeavesNothingBehind()
{
    RichTextBox box;
    box.setText(numberedLines(150));
    {
        // This printer is destroyed at the end of the block, after its first page break was
        // refused.
        QtPrinterService real(pdfPath(QStringLiteral("failed")), letterWithBorder(QMarginsF(10, 10, 10, 10)));
        ScriptedPrinter printer(real);
        printer.failing = QStringLiteral("NewPage");
        QVERIFY(!PrintRTF(box, printer, 500, 500, 2500, 500));
    }

    box.setText(QStringLiteral("The second thoughts"));
    const QString pdf = pdfPath(QStringLiteral("next"));
    QVERIFY(print(box, pdf));
    QCOMPARE(printedText(pdf), QStringLiteral("The second thoughts"));

    // The program keeps one printer for all its commands: a job that a failed command left
    // running is not gone on by the next.
    QtPrinterService real(pdf, letterWithBorder(QMarginsF(10, 10, 10, 10)));
    ScriptedPrinter printer(real);
    printer.failing = QStringLiteral("NewPage");
    box.setText(numberedLines(150));
    QVERIFY(!PrintRTF(box, printer, 500, 500, 2500, 500));
    printer.failing.clear();
    box.setText(QStringLiteral("The third thoughts"));
    // Once failing is cleared, the same printer has to print a whole new job.
    QVERIFY(PrintRTF(box, printer, 500, 500, 2500, 500));
    // The file holds only the third text, so the job abandoned by the failed command did not leave
    // its pages in it.
    QCOMPARE(printedText(pdf), QStringLiteral("The third thoughts"));
}

void TestPrint::stepsInOrder()
{
    RichTextBox box;
    box.setText(numberedLines(150));
    const QString pdf = pdfPath(QStringLiteral("steps"));
    QtPrinterService real(pdf, letterWithBorder(QMarginsF(10, 10, 10, 10)));
    ScriptedPrinter printer(real);
    QVERIFY(PrintRTF(box, printer, 500, 500, 2500, 500));

    const qsizetype pages = printedPages(pdf).size();
    QVERIFY(pages > 1);
    // The setup calls come once, in this order, before anything is painted.
    QStringList expected { "PrintBlank", "setScaleMode", "physicalOffsetX", "ScaleX", "physicalOffsetY",
        "ScaleY", "Width", "Height", "ScaleWidth", "ScaleHeight" };
    // Each page after the first takes the painter, a page break and a fresh blank.
    for (qsizetype page = 1; page < pages; ++page)
        expected << QStringList { "hDC", "NewPage", "PrintBlank" };
    // The last page's painter is taken, then the job ends.
    expected << QStringList { "hDC", "EndDoc" };
    QCOMPARE(printer.calls, expected);
}

void TestPrint::failingStepEndsAtOnce_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("failingCall");

    // The first call of each setup step, and of the first page's painter and EndDoc, is made to
    // fail.
    for (const char *step : { "PrintBlank", "setScaleMode", "physicalOffsetX", "ScaleX", "physicalOffsetY",
             "ScaleY", "Width", "Height", "ScaleWidth", "ScaleHeight", "hDC", "EndDoc" })
        QTest::newRow(step) << QString::fromLatin1(step) << 1;
    // These rows fail a call that happens only once the second page begins.
    QTest::newRow("second page's painter") << QStringLiteral("hDC") << 2;
    QTest::newRow("NewPage") << QStringLiteral("NewPage") << 1;
    QTest::newRow("blank on the second page") << QStringLiteral("PrintBlank") << 2;
}

void TestPrint::failingStepEndsAtOnce()
{
    QFETCH(QString, failing);
    QFETCH(int, failingCall);
    RichTextBox box;
    box.setText(numberedLines(150));
    QtPrinterService real(pdfPath(QStringLiteral("failing")), letterWithBorder(QMarginsF(10, 10, 10, 10)));
    ScriptedPrinter printer(real);
    printer.failing = failing;
    printer.failingCall = failingCall;

    // Any refused step has to make PrintRTF report failure.
    QVERIFY(!PrintRTF(box, printer, 500, 500, 2500, 500));

    // The refused call must be the last one recorded, so no step follows the failure, and it must
    // be the failingCall-th of its name.
    QCOMPARE(printer.calls.last(), failing);
    QCOMPARE(printer.calls.count(failing), failingCall);
    // The job is left as it stands, not ended.
    if (failing != QLatin1String("PrintBlank") || failingCall > 1)
        QVERIFY(real.hDC() != nullptr);
}

void TestPrint::impossibleMarginsFail_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");

    // The border of 10 points is an offset of 200 twips.
    QTest::newRow("left margin overflows") << INT_MIN << 500 << 2500 << 500;
    QTest::newRow("top margin overflows") << 500 << INT_MIN + 100 << 2500 << 500;
    QTest::newRow("right margin overflows") << 500 << 500 << INT_MIN << 500;
    QTest::newRow("bottom margin overflows") << 500 << 500 << 2500 << INT_MIN;
    // A Letter page is 612 points, or 12240 twips, wide, and 8000 + 8000 = 16000 twips leaves no
    // room.
    QTest::newRow("margins leave no width") << 8000 << 500 << 8000 << 500;
    // It is 792 points, or 15840 twips, high, and 9000 + 9000 = 18000 twips leaves no height.
    QTest::newRow("margins leave no height") << 500 << 9000 << 2500 << 9000;
}

void TestPrint::impossibleMarginsFail()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    RichTextBox box;
    box.setText(QStringLiteral("Nowhere to go"));
    QtPrinterService printer(pdfPath(QStringLiteral("margins")), letterWithBorder(QMarginsF(10, 10, 10, 10)));

    QVERIFY(!PrintRTF(box, printer, left, top, right, bottom));
    // After the refusal, the printer must still give a painter.
    QVERIFY(printer.hDC() != nullptr);
}

void TestPrint::missingPrinterFails()
{
    RichTextBox box;
    box.setText(QStringLiteral("Going nowhere"));
    // A printer name that does not exist has to make printing fail and leave an error message.
    QtPrinterService absent(QStringLiteral("penmarl-no-such-printer"));
    QVERIFY(!PrintRTF(box, absent, 500, 500, 2500, 500));
    QVERIFY(!absent.errorString().isEmpty());

    QtPrinterService unwritable(
        m_dir->filePath(QStringLiteral("no-such-folder/notes.pdf")), letterWithBorder(QMarginsF()));
    QVERIFY(!PrintRTF(box, unwritable, 500, 500, 2500, 500));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
