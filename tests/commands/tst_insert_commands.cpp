/*
 * Tests the date and time insertion commands and the text functions that format their values. The
 * commands take a ClockService, and a FixedClock with preset strings makes their output
 * predictable. The tests check the resulting text, caret, document change signals, inherited
 * character format and focus. timeText and dateText are checked directly for each locale, and the
 * real QtClock is checked against them under the system locale.
 */
#include "commands/insert_commands.h"
#include "platform/clock.h"
#include "tests/commands/notes_window.h"
#include "tests/support/doubles.h"

#include <QDate>
#include <QLocale>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTime>

class TestInsertCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void insert_data();
    void insert();
    void insertedTextTakesFormatAtCaret_data();
    void insertedTextTakesFormatAtCaret();
    void timeText_data();
    void timeText();
    void dateText_data();
    void dateText();
    void systemClockFollowsSystemLocale();

private:
    std::unique_ptr<NotesWindow> m_window;
    // Its time and date strings are set once in initTestCase and shared by every row.
    FixedClock m_clock;
};

namespace {

// Lets each data row pick the command with a bool.
bool runInsert(bool date, RichTextBox &rch, const ClockService &clock)
{
    return date ? commands::InsertDate(rch, clock) : commands::InsertTime(rch, clock);
}

} // namespace

void TestInsertCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_clock.time = QStringLiteral("13:02:03");
    m_clock.date = QStringLiteral("04.03.26");
}

void TestInsertCommands::init()
{
    m_window = std::make_unique<NotesWindow>();
    // Each row gets a fresh window with the focus elsewhere, so the focus checks start from a
    // known state.
    QVERIFY(m_window->showWithFocusElsewhere());
}

void TestInsertCommands::insert_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("textAfter");

    // Each row gives the text, a selection (start, length) and the text expected after the value
    // plus two spaces replace that selection.
    QTest::newRow("time, caret inside a word") << false << "notes" << 2 << 0 << "no13:02:03  tes";
    QTest::newRow("date, caret inside a word") << true << "notes" << 2 << 0 << "no04.03.26  tes";
    // "two" (start 4, length 3) is replaced, so the two new spaces sit before the original space,
    // making three in a row.
    QTest::newRow("time over a selection") << false << "one two three" << 4 << 3 << "one 13:02:03   three";
    // Start 2 and length 5 cover "e", the two-character line break and "tw", leaving "on" and "o".
    QTest::newRow("date over a selection across lines")
        << true << "one\r\ntwo" << 2 << 5 << "on04.03.26  o";
    QTest::newRow("time into empty notes") << false << "" << 0 << 0 << "13:02:03  ";
}

// The value and the two spaces are two edits, the second adding just the spaces after the
// value; the caret ends after them, the focus stays, and the marker is always due.
void TestInsertCommands::insert()
{
    QFETCH(bool, date);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, textAfter);
    RichTextBox &rch = *m_window->rch;
    m_window->setNotes(text, selStart, selLength);
    // Records every contentsChange the document emits, to check how the insertion was split into
    // edits.
    QSignalSpy changes(rch.document(), &QTextDocument::contentsChange);

    QVERIFY(runInsert(date, rch, m_clock));

    const QString value = date ? m_clock.date : m_clock.time;
    QCOMPARE(rch.Text(), textAfter);
    // Worked: "notes" with the caret at 2 and the 8-character time puts the caret at 2 + 8 + 2 =
    // 12.
    QCOMPARE(rch.SelStart(), selStart + value.size() + 2);
    QCOMPARE(rch.SelLength(), 0);
    QVERIFY(changes.size() >= 2);
    const QList<QVariant> last = changes.last();
    // The last change starts right after the value, in document positions. It removes nothing and
    // adds two characters, the spaces.
    QCOMPARE(last.at(0).toInt(), rch.toDocumentPosition(selStart + value.size()));
    QCOMPARE(last.at(1).toInt(), 0);
    QCOMPARE(last.at(2).toInt(), 2);
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestInsertCommands::insertedTextTakesFormatAtCaret_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<int>("selLength");

    QTest::newRow("time at the caret") << false << 0;
    QTest::newRow("date at the caret") << true << 0;
    QTest::newRow("time over a selection") << false << 2;
}

// Inside a red bold italic word in a larger face, all that is inserted looks like that word.
void TestInsertCommands::insertedTextTakesFormatAtCaret()
{
    QFETCH(bool, date);
    QFETCH(int, selLength);
    RichTextBox &rch = *m_window->rch;
    // Selects "marked" (positions 6 to 11) to format it; 0x0000FF reads back as red.
    m_window->setNotes(QStringLiteral("plain marked plain"), 6, 6);
    rch.setSelColor(0x0000FF);
    rch.setSelBold(true);
    rch.setSelItalic(true);
    rch.setSelFontSize(20);
    // Keeps the point size actually applied, so the comparison does not depend on how 20 is
    // stored.
    const QTextCharFormat marked = m_window->formatAt(8);
    // The caret goes inside "marked"; the last row also selects two of its characters.
    m_window->select(8, selLength);

    QVERIFY(runInsert(date, rch, m_clock));

    // The value plus the two spaces is 10 characters for either fixed value, so positions 8 to 17
    // are checked.
    const qsizetype inserted = (date ? m_clock.date : m_clock.time).size() + 2;
    for (qsizetype pos = 8; pos < 8 + inserted; ++pos) {
        const QTextCharFormat format = m_window->formatAt(pos);
        QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QVERIFY(format.fontItalic());
        QCOMPARE(format.fontPointSize(), marked.fontPointSize());
    }
    // "plain", before the word, stays non-bold.
    QVERIFY(m_window->formatAt(0).fontWeight() != int(QFont::Bold));
}

void TestInsertCommands::timeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");

    // The expected strings hold only the time of day with seconds, whatever the locale's format
    // adds.
    QTest::newRow("en_US afternoon") << "en_US" << QTime(13, 2, 3) << "1:02:03 PM";
    QTest::newRow("en_US midnight") << "en_US" << QTime(0, 0, 0) << "12:00:00 AM";
    QTest::newRow("de_DE afternoon") << "de_DE" << QTime(13, 2, 3) << "13:02:03";
    QTest::newRow("de_DE morning") << "de_DE" << QTime(9, 5, 7) << "09:05:07";
    // Zones written in brackets, after a comma and before the time.
    QTest::newRow("ca_ES, zone in brackets") << "ca_ES" << QTime(13, 2, 3) << "13:02:03";
    QTest::newRow("be_BY, zone after a comma") << "be_BY" << QTime(13, 2, 3) << "13:02:03";
    QTest::newRow("zh_HK, zone first") << "zh_HK" << QTime(13, 2, 3) << "下午1:02:03";
    QTest::newRow("fr_CA, quoted words kept") << "fr_CA" << QTime(13, 2, 3) << "13 h 02 min 03 s";
}

// The time of day with seconds and without a zone, in the locale's own format.
void TestInsertCommands::timeText()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, text);

    // The leading :: names the global function, not this slot of the same name.
    QCOMPARE(::timeText(QLocale(locale), time), text);
}

void TestInsertCommands::dateText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("en_US") << "en_US" << QDate(2026, 3, 4) << "3/4/26";
    QTest::newRow("de_DE") << "de_DE" << QDate(2026, 3, 4) << "04.03.26";
    // The year is cut to two digits, while the month and day keep two digits each.
    QTest::newRow("en_US, two-digit day and month") << "en_US" << QDate(1999, 12, 31) << "12/31/99";
}

// The date in the locale's short format.
void TestInsertCommands::dateText()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);

    // The leading :: names the global function, not this slot.
    QCOMPARE(::dateText(QLocale(locale), date), text);
}

// The clock reads the system's locale at the moment of the call. The second (or the day) may
// turn while it runs, so either side of the call is right.
void TestInsertCommands::systemClockFollowsSystemLocale()
{
    const QtClock clock;
    const QLocale system = QLocale::system();

    const QTime timeBefore = QTime::currentTime();
    const QString time = clock.timeText();
    const QTime timeAfter = QTime::currentTime();
    // QVERIFY2 prints the clock's text when it matches neither reading.
    QVERIFY2(time == ::timeText(system, timeBefore) || time == ::timeText(system, timeAfter),
             qPrintable(time));

    const QDate dateBefore = QDate::currentDate();
    const QString date = clock.dateText();
    const QDate dateAfter = QDate::currentDate();
    // The same bracket applies to the date across midnight.
    QVERIFY2(date == ::dateText(system, dateBefore) || date == ::dateText(system, dateAfter),
             qPrintable(date));
}

QTEST_MAIN(TestInsertCommands)
#include "tst_insert_commands.moc"
