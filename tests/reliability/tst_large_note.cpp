// A 50 MB note through the whole window: it opens, takes typing, saves and reverts without a
// word to the user, and its links far beyond position 32 767 are found under the mouse,
// coloured (at start-up and as they are typed) and opened by a click, and all of it prints to PDF.
//
// Loading the note and laying it out take most of the time, so the test functions share one
// window over one folder and run in the order declared; the window is shown last, since laying
// out all of the note for the screen is the slowest step after printing. Each step prints how
// long it took.
#include "platform/printer.h"
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

const QString EarlyLink = QStringLiteral("http://early.example/beyond");
const QString MiddleLink = QStringLiteral("www.middle.example");
const QString LastLink = QStringLiteral("https://far.example/the/end");
const QString LastMail = QStringLiteral("someone@far.example");
const QString TypedLink = QStringLiteral("www.typed.example");
const QString LastWords = QStringLiteral("last words of the note");

// Megabytes of the note; PENMARL_LARGE_NOTE_MB makes a smaller one for a quick run.
qsizetype noteBytes()
{
    const int megabytes = qEnvironmentVariableIntValue("PENMARL_LARGE_NOTE_MB");
    return qsizetype(megabytes > 0 ? megabytes : 50) * 1024 * 1024;
}

// A note shaped as the program writes one: paragraphs of prose, now and then a bold or a
// coloured word, a link in the first paragraph past position 32 767 and one in the middle, and
// at the end a link, a mail address and the last words. The links are plain in the file: the
// start-up pass colours them.
QByteArray generatedNote(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    rtf.reserve(bytes + 4096);
    const QByteArray tail = "see " + LastLink.toLatin1() + " now\\par\r\nwrite to " + LastMail.toLatin1()
                            + " today\\par\r\n" + LastWords.toLatin1() + "\\par\r\n}\r\n";
    qsizetype textSoFar = 0;
    bool earlyPlaced = false, middlePlaced = false;
    for (int n = 1; rtf.size() + tail.size() < bytes; ++n) {
        QByteArray paragraph = "Paragraph " + QByteArray::number(n) + " of a long day, kept for later";
        for (int sentence = 0; sentence < 6; ++sentence)
            paragraph += ". What was said at the meeting, what is still to do, and who to call again";
        if (n % 7 == 0)
            paragraph += ", with \\b bold\\b0  words";
        if (n % 11 == 0)
            paragraph += " and \\cf1 red\\cf0  ones";
        if (!earlyPlaced && textSoFar > 40000) {
            paragraph += ", see " + EarlyLink.toLatin1() + " again";
            earlyPlaced = true;
        } else if (!middlePlaced && rtf.size() > bytes / 2) {
            paragraph += ", at " + MiddleLink.toLatin1() + " too";
            middlePlaced = true;
        }
        rtf += paragraph + ".\\par\r\n";
        textSoFar += paragraph.size() + 2;
    }
    return rtf + tail;
}

QPageLayout letterWithBorder()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Point);
}

// True when every character of the stretch is blue and underlined, as a coloured link is.
bool colouredLink(const RichTextBox &box, qsizetype pos, qsizetype length)
{
    for (qsizetype i = pos; i < pos + length; ++i) {
        QTextCursor cursor(box.document());
        cursor.setPosition(int(box.toDocumentPosition(i)) + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (format.foreground().color() != QColor(0, 0, 255) || !format.fontUnderline())
            return false;
    }
    return true;
}

// A point inside the character at a text position, in the viewport's pixels.
QPoint viewportPointAt(const RichTextBox &box, qsizetype pos)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(int(box.toDocumentPosition(pos)));
    const QRect left = box.cursorRect(cursor);
    cursor.setPosition(int(box.toDocumentPosition(pos + 1)));
    return QPoint((left.x() + box.cursorRect(cursor).x()) / 2, left.center().y());
}

QString pdfText(const QString &pdf, int firstPage, int lastPage)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(firstPage),
                                                QStringLiteral("-l"), QString::number(lastPage), pdf,
                                                QStringLiteral("-")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    if (!process.waitForFinished(60000))
        return -1;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : info.mid(at + 6, 20).simplified().section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

class TestLargeNote : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opens();
    void startupPassColoursLinks_data();
    void startupPassColoursLinks();
    void takesTyping();
    void savesAndReverts();
    void printsToPdf();
    void linksFoundAndOpened_data();
    void linksFoundAndOpened();
    void cleanupTestCase();

private:
    void step(const char *what);

    FormFixture m_fixture;
    std::unique_ptr<QtPrinterService> m_printer;
    QElapsedTimer m_clock;
    QString m_pdf;
    qsizetype m_fileSize = 0;
};

void TestLargeNote::step(const char *what)
{
    qInfo("%s: %.1f s", what, double(m_clock.restart()) / 1000);
}

void TestLargeNote::initTestCase()
{
    QVERIFY(m_fixture.dir.isValid());
    m_clock.start();
    const QByteArray note = generatedNote(noteBytes());
    m_fileSize = note.size();
    m_fixture.writeFile(QStringLiteral("Penmarl!.rtf"), note);
    QCOMPARE(QFileInfo(m_fixture.path(QStringLiteral("Penmarl!.rtf"))).size(), m_fileSize);
    step("generating the note");

    m_pdf = m_fixture.path(QStringLiteral("printed.pdf"));
    m_printer = std::make_unique<QtPrinterService>(m_pdf, letterWithBorder());
    const Services services{&m_fixture.messageBox, &m_fixture.dialogs, &m_fixture.clipboard,
                            &m_fixture.shell,      &m_fixture.tray,    &m_fixture.screen,
                            &m_fixture.clock,      nullptr,            m_printer.get()};
    m_fixture.form = std::make_unique<Form1>(services, m_fixture.dir.path());
    QVERIFY(m_fixture.form->Form_Load());
    step("start-up");
}

void TestLargeNote::opens()
{
    const RichTextBox &box = *m_fixture.form->RichTextBox1;
    QVERIFY2(m_fixture.messageBox.asked.isEmpty(), qPrintable(m_fixture.messageBox.asked.value(0).text));
    QVERIFY(box.TextLength() > m_fileSize * 9 / 10);
    QVERIFY(box.Text().endsWith(QStringLiteral("\r\n") + LastWords));
    QCOMPARE(box.SelStart(), box.TextLength());
    QVERIFY(!m_fixture.form->notesChanged());
}

namespace {

void linkRows()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");

    QTest::newRow("link past 32 767") << EarlyLink << EarlyLink;
    QTest::newRow("link in the middle") << MiddleLink << MiddleLink;
    QTest::newRow("link at the end") << LastLink << LastLink;
    QTest::newRow("mail address at the end") << LastMail << QStringLiteral("mailto:") + LastMail;
}

} // namespace

void TestLargeNote::startupPassColoursLinks_data()
{
    linkRows();
}

void TestLargeNote::startupPassColoursLinks()
{
    QFETCH(QString, link);
    const RichTextBox &box = *m_fixture.form->RichTextBox1;
    const qsizetype at = box.Text().indexOf(link);
    QVERIFY(at > 32767);
    QVERIFY2(colouredLink(box, at, link.size()), qPrintable(box.textMid(at, link.size())));
    QVERIFY(!colouredLink(box, at - 2, 1));
}

void TestLargeNote::takesTyping()
{
    Form1 &form = *m_fixture.form;
    RichTextBox &box = *form.RichTextBox1;
    box.setSelStart(box.TextLength());
    QTest::keyClick(&box, Qt::Key_Return);
    const qsizetype end = box.TextLength();
    QTest::keyClicks(&box, QStringLiteral("see ") + TypedLink + QStringLiteral(" now "));
    step("typing a line's worth");

    QCOMPARE(box.textMid(end, -1), QStringLiteral("see ") + TypedLink + QStringLiteral(" now "));
    QVERIFY(colouredLink(box, end + 4, TypedLink.size()));
    QVERIFY(!colouredLink(box, end + 4 + TypedLink.size() + 1, 3));
    QVERIFY(form.notesChanged());
}

void TestLargeNote::savesAndReverts()
{
    Form1 &form = *m_fixture.form;
    RichTextBox &box = *form.RichTextBox1;
    const qsizetype saved = box.TextLength();
    form.SaveMNU_Click();
    step("saving");
    QVERIFY2(m_fixture.messageBox.asked.isEmpty(), qPrintable(m_fixture.messageBox.asked.value(0).text));
    QVERIFY(!form.notesChanged());
    const QByteArray file = m_fixture.readFile(QStringLiteral("Penmarl!.rtf"));
    QVERIFY(file.size() > m_fileSize);
    QVERIFY(file.startsWith("{\\rtf1"));
    QVERIFY(file.right(4096).contains(TypedLink.toLatin1()));

    box.setSelStart(box.TextLength());
    QTest::keyClicks(&box, QStringLiteral("scratch"));
    QVERIFY(form.notesChanged());
    m_fixture.messageBox.answers.enqueue(6); // Yes, lose the changes
    form.RevertMNU_Click();
    step("reverting");
    QCOMPARE(m_fixture.messageBox.asked.size(), 1);
    QCOMPARE(box.TextLength(), saved);
    QCOMPARE(box.textMid(saved - 4, 4), QStringLiteral("now "));
    QVERIFY(colouredLink(box, box.Text().lastIndexOf(TypedLink), TypedLink.size()));
    QVERIFY(!form.notesChanged());
    m_fixture.messageBox.asked.clear();
}

void TestLargeNote::printsToPdf()
{
    // Printing lays the whole note out again at the printer's resolution, a few hundred pages
    // at a time: about a second for every 1 MB (8169 pages for 50 MB, past where one layout of
    // all of it would stall) on the development machine.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printed pages");
    m_fixture.form->PrintMNU_Click();
    step("printing");
    QVERIFY(m_fixture.messageBox.asked.isEmpty());
    const int pages = pdfPages(m_pdf);
    qInfo("%d pages, %lld MB of PDF", pages, QFileInfo(m_pdf).size() / (1024 * 1024));
    QVERIFY(pages > 1);
    QVERIFY(pdfText(m_pdf, 1, 1).startsWith(QStringLiteral("Paragraph 1 of a long day")));
    const QString lastPage = pdfText(m_pdf, pages, pages);
    QVERIFY2(lastPage.endsWith(LastWords + QStringLiteral(" see ") + TypedLink + QStringLiteral(" now")),
             qPrintable(lastPage.right(200)));
    step("reading the printed pages");
}

void TestLargeNote::linksFoundAndOpened_data()
{
    linkRows();
}

// Under the mouse and clicked in the window shown, after all that went before.
void TestLargeNote::linksFoundAndOpened()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    Form1 &form = *m_fixture.form;
    RichTextBox &box = *form.RichTextBox1;
    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        step("showing the window");
    }
    const qsizetype at = box.Text().indexOf(link);
    QVERIFY(at > 32767);
    box.setSelStart(at);
    box.ensureCursorVisible();
    const QPoint point = viewportPointAt(box, at + 2);
    QVERIFY(box.viewport()->rect().contains(point));
    QMouseEvent move(QEvent::MouseMove, point, box.viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QCOMPARE(form.CurrentLink, link);
    QCOMPARE(box.MousePointer(), int(RichTextBox::CustomPointer));
    m_fixture.shell.calls.clear();
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(m_fixture.shell.calls.size(), 1);
    QCOMPARE(m_fixture.shell.calls.first().file, opened);
    QCOMPARE(m_fixture.shell.calls.first().verb, QStringLiteral("Open"));
    step(qPrintable(QStringLiteral("finding and opening %1").arg(link)));
}

void TestLargeNote::cleanupTestCase()
{
    // The question at closing would stop the test: nothing is left unsaved.
    if (m_fixture.form)
        m_fixture.form->clearModifiedMarker();
    m_fixture.form.reset();
}

QTEST_MAIN(TestLargeNote)
#include "tst_large_note.moc"
