/*
 * Runs the edit commands on a notes control inside a NotesWindow, against the system clipboard
 * through QtClipboard and against a ScriptedMessageBox that records each question and hands out
 * queued answers. init() builds a fresh window for every row and moves the focus to its other
 * field, so each test can check whether a command took the focus. Before a command runs,
 * fillClipboard puts known content on the clipboard, so a row can tell whether the command
 * cleared, replaced or kept it. Commands that return a bool give the marker each row expects, and
 * the confirmation answer is passed in as a string that the command overwrites.
 */
#include "commands/edit_commands.h"
#include "platform/clipboard.h"
#include "tests/commands/notes_window.h"
#include "tests/support/doubles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// Twenty-one characters long, so the paste rows expect the caret at 6 + 21 = 27 or at 21.
const QString OldContent = QStringLiteral("what was there before");

// What the clipboard holds before a command runs.
enum class Before { Text, Picture, Nothing };

// Clearing first means a picture row leaves no old text behind, and Before::Nothing leaves the
// clipboard empty.
void fillClipboard(Before before, const QString &text = OldContent)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (before == Before::Text) {
        clipboard->setText(text);
    } else if (before == Before::Picture) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
    }
}

bool clipboardHasText()
{
    // Null mime data counts as no text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

// Registering the enum lets QTest hold it in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Before)

class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copyAndCut_data();
    void copyAndCut();
    void copyThenPasteGivesPlainText();
    void paste_data();
    void paste();
    void deleteCommand_data();
    void deleteCommand();
    void selectAll_data();
    void selectAll();
    void clearClipboard_data();
    void clearClipboard();
    void clearNotes_data();
    void clearNotes();

private:
    QString staleAnswer(int scripted);

    std::unique_ptr<NotesWindow> m_window;
    QtClipboard m_clipboard;
    ScriptedMessageBox m_box;
};

void TestEditCommands::initTestCase()
{
    // Test mode points the standard locations at test folders, so nothing written through them
    // reaches the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestEditCommands::init()
{
    // A new window for each row keeps text, formatting and selection from leaking between rows.
    m_window = std::make_unique<NotesWindow>();
    QVERIFY(m_window->showWithFocusElsewhere());
    // The box is reset as well, so asked and answers hold only this row's questions.
    m_box = ScriptedMessageBox();
}

// Scripts the message box (0: nothing, so it answers its default button) and returns an answer
// that an earlier question might have left in the field: the opposite one.
QString TestEditCommands::staleAnswer(int scripted)
{
    if (scripted != 0)
        m_box.answers.enqueue(scripted);
    // The stale value is the other answer, so a command that never wrote the field would be
    // caught; the default-button row gets 6 and expects 7.
    return scripted == MessageBoxService::IdYes ? QStringLiteral("7") : QStringLiteral("6");
}

void TestEditCommands::copyAndCut_data()
{
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("onClipboard");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("copy a selection") << false << "alpha beta" << 6 << 4 << "beta" << "alpha beta";
    QTest::newRow("copy nothing selected") << false << "alpha beta" << 3 << 0 << "" << "alpha beta";
    QTest::newRow("copy from empty notes") << false << "" << 0 << 0 << "" << "";
    QTest::newRow("cut a selection") << true << "alpha beta" << 0 << 6 << "alpha " << "beta";
    QTest::newRow("cut nothing selected") << true << "alpha beta" << 3 << 0 << "" << "alpha beta";
    // From position 2 the selection spans the six characters e, CR, LF, t, w, o; the clipboard
    // gets them with a lone LF, and removing all six leaves on followed by the second line break.
    QTest::newRow("cut across a line break")
        << true << "one\r\ntwo\r\nthree" << 2 << 6 << "e\ntwo" << "on\r\nthree";
}

// The clipboard is cleared before it is written, so its old content is gone even when nothing
// was selected; only Cut sets the marker, and always.
void TestEditCommands::copyAndCut()
{
    QFETCH(bool, cut);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, onClipboard);
    QFETCH(QString, textAfter);
    m_window->setNotes(text, selStart, selLength);
    fillClipboard(Before::Text);

    RichTextBox &rch = *m_window->rch;
    if (cut)
        QVERIFY(commands::Cut(rch, m_clipboard));
    else
        commands::Copy(rch, m_clipboard);

    QCOMPARE(m_clipboard.text(), onClipboard);
    QCOMPARE(rch.Text(), textAfter);
    QCOMPARE(rch.SelStart(), selStart);
    // Copy keeps the selection; Cut collapses it to a caret where the selection began.
    QCOMPARE(rch.SelLength(), cut ? 0 : selLength);
    // Neither command moves the focus into the notes.
    QVERIFY(m_window->elsewhere->hasFocus());
}

// Only the plain text travels: pasted back, it takes the format found at the caret.
void TestEditCommands::copyThenPasteGivesPlainText()
{
    RichTextBox &rch = *m_window->rch;
    m_window->setNotes(QStringLiteral("red\r\nplain"), 0, 3);
    rch.setSelColor(0x0000FF);
    rch.setSelBold(true);
    rch.setSelFontName(QStringLiteral("Serif"));

    QCOMPARE(m_window->colorAt(0), QColor(255, 0, 0));
    QCOMPARE(m_window->formatAt(0).fontWeight(), int(QFont::Bold));

    // Ten characters, counting CR and LF separately, cover the whole text and all its formatting.
    m_window->select(0, 10);
    commands::Copy(rch, m_clipboard);
    // Other programs get the desktop's own line break.
    QCOMPARE(m_clipboard.text(), QStringLiteral("red\nplain"));

    // Position 7 lies between the l and the a of plain, whose format the pasted text should take.
    m_window->select(7, 0); // inside "plain"
    QVERIFY(commands::Paste(rch, m_clipboard));

    // The nine clipboard characters become ten in the notes because the LF is stored as CR LF
    // again, so the caret ends at 7 + 10 = 17.
    QCOMPARE(rch.Text(), QStringLiteral("red\r\nplred\r\nplainain"));
    QCOMPARE(rch.SelStart(), 17);
    QCOMPARE(rch.SelLength(), 0);
    // Each pasted character is compared with position 5, the p of plain, which carries the caret's
    // format; line breaks are skipped.
    for (qsizetype pos = 7; pos < 17; ++pos) {
        if (rch.Text().at(pos) == u'\r' || rch.Text().at(pos) == u'\n')
            continue;
        const QTextCharFormat format = m_window->formatAt(pos);
        QCOMPARE(format.foreground().color(), m_window->colorAt(5));
        QCOMPARE(format.fontWeight(), int(QFont::Normal));
        QCOMPARE(format.fontFamilies(), m_window->formatAt(5).fontFamilies());
    }
}

void TestEditCommands::paste_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("caretAfter");

    QTest::newRow("at the caret") << Before::Text << "alpha beta" << 6 << 0
                                  << "alpha " + OldContent + "beta" << 6 + int(OldContent.size());
    QTest::newRow("over a selection") << Before::Text << "alpha beta" << 0 << 5
                                      << OldContent + " beta" << int(OldContent.size());
    // A clipboard holding only a picture pastes no text, yet the selection, alpha and its space,
    // is still removed.
    QTest::newRow("picture only, over a selection") << Before::Picture << "alpha beta" << 0 << 6
                                                    << "beta" << 0;
    // An empty clipboard with only a caret leaves both the text and the caret unchanged.
    QTest::newRow("empty clipboard, at the caret") << Before::Nothing << "alpha beta" << 2 << 0
                                                   << "alpha beta" << 2;
}

// Paste always sets the marker, also when the clipboard has no text and the selection just goes.
void TestEditCommands::paste()
{
    QFETCH(Before, before);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, textAfter);
    QFETCH(int, caretAfter);
    m_window->setNotes(text, selStart, selLength);
    fillClipboard(before);

    QVERIFY(commands::Paste(*m_window->rch, m_clipboard));

    QCOMPARE(m_window->rch->Text(), textAfter);
    QCOMPARE(m_window->rch->SelStart(), caretAfter);
    QCOMPARE(m_window->rch->SelLength(), 0);
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestEditCommands::deleteCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<bool>("marker");

    QTest::newRow("a selection") << "alpha beta" << 5 << 5 << "alpha" << true;
    // Deleting five characters from 0 removes one together with its CR LF, so the line break goes
    // with the line.
    QTest::newRow("a whole line") << "one\r\ntwo" << 0 << 5 << "two" << true;
    QTest::newRow("nothing selected") << "alpha beta" << 4 << 0 << "alpha beta" << false;
    QTest::newRow("empty notes") << "" << 0 << 0 << "" << false;
}

// With nothing selected the user is told so, and nothing else happens; the clipboard is never
// touched.
void TestEditCommands::deleteCommand()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, textAfter);
    QFETCH(bool, marker);
    m_window->setNotes(text, selStart, selLength);
    fillClipboard(Before::Text);

    QCOMPARE(commands::Delete(*m_window->rch, m_box), marker);

    QCOMPARE(m_window->rch->Text(), textAfter);
    // The caret stays where the selection began.
    QCOMPARE(m_window->rch->SelStart(), selStart);
    QCOMPARE(m_window->rch->SelLength(), 0);
    // The clipboard still holds the old text, so Delete does not copy what it removes.
    QCOMPARE(m_clipboard.text(), OldContent);
    if (marker) {
        QVERIFY(m_box.asked.isEmpty());
    } else {
        QCOMPARE(m_box.asked.size(), 1);
        QCOMPARE(m_box.asked[0].text, QStringLiteral("You must select some text to delete"));
        QCOMPARE(m_box.asked[0].title, QStringLiteral("No text selected"));
        QCOMPARE(m_box.asked[0].style, 64);
    }
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestEditCommands::selectAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");

    QTest::newRow("empty notes") << "" << 0;
    QTest::newRow("one line, caret inside") << "alpha beta" << 4;
    // Each CR LF counts as two characters, so this twelve-character text must give a selection
    // length of 12.
    QTest::newRow("several lines, caret at the end") << "one\r\n\r\ntwo\r\n" << 10;
}

void TestEditCommands::selectAll()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    m_window->setNotes(text, caret);

    commands::SelectAll(*m_window->rch);

    QCOMPARE(m_window->rch->SelStart(), 0);
    QCOMPARE(m_window->rch->SelLength(), text.size());
    QCOMPARE(m_window->rch->SelText(), text);
    QCOMPARE(m_window->rch->Text(), text);
    // Selecting all asks nothing and leaves the focus where it was.
    QVERIFY(m_box.asked.isEmpty());
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestEditCommands::clearClipboard_data()
{
    QTest::addColumn<int>("scripted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("yes") << 6 << "6" << true;
    QTest::newRow("no") << 7 << "7" << false;
    // With no scripted answer the box returns its default, which yields the same 7 as the no row.
    QTest::newRow("default button") << 0 << "7" << false;
}

// The answer lands in the shared field, overwriting whatever an earlier question left there;
// the notes are never touched.
void TestEditCommands::clearClipboard()
{
    QFETCH(int, scripted);
    QFETCH(QString, answer);
    QFETCH(bool, cleared);
    m_window->setNotes(QStringLiteral("notes"), 1, 2);
    fillClipboard(Before::Text);
    // The field starts out holding the opposite answer, so each row checks that the command
    // replaced it.
    QString confirmationAnswer = staleAnswer(scripted);

    commands::ClearClipboard(m_clipboard, m_box, confirmationAnswer);

    QCOMPARE(m_box.asked.size(), 1);
    QCOMPARE(m_box.asked[0].text, QStringLiteral("Are you sure?"));
    QCOMPARE(m_box.asked[0].title, QStringLiteral("Clear clipboard"));
    QCOMPARE(m_box.asked[0].style, 292);
    QCOMPARE(confirmationAnswer, answer);
    // After yes the clipboard holds no text at all, not just an empty string; after no the old
    // text is still there.
    QCOMPARE(clipboardHasText(), !cleared);
    QCOMPARE(m_clipboard.text(), cleared ? QString() : OldContent);
    QCOMPARE(m_window->rch->Text(), QStringLiteral("notes"));
    QCOMPARE(m_window->rch->SelStart(), 1);
    QCOMPARE(m_window->rch->SelLength(), 2);
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestEditCommands::clearNotes_data()
{
    // Both commands ask the same kind of question, so the same three rows drive both.
    clearClipboard_data();
}

// Yes empties the notes with their formatting, moves the focus to them and sets the marker;
// any other answer changes nothing.
void TestEditCommands::clearNotes()
{
    QFETCH(int, scripted);
    QFETCH(QString, answer);
    QFETCH(bool, cleared);
    RichTextBox &rch = *m_window->rch;
    m_window->setNotes(QStringLiteral("first\r\nsecond"), 0, 5);
    // The first line is made red and bulleted before the caret moves to 2, so a cleared document
    // must lose the list and colour as well as the text.
    rch.setSelColor(0x0000FF);
    rch.setSelBullet(true);
    m_window->select(2, 0);
    // An RTF snapshot lets a refused clear be checked down to its formatting.
    const QByteArray rtfBefore = rch.TextRTF();
    fillClipboard(Before::Text);
    QString confirmationAnswer = staleAnswer(scripted);

    QCOMPARE(commands::ClearNotes(rch, m_box, confirmationAnswer), cleared);

    QCOMPARE(m_box.asked.size(), 1);
    QCOMPARE(m_box.asked[0].text, QStringLiteral("Are you sure?"));
    QCOMPARE(m_box.asked[0].title, QStringLiteral("Clear text"));
    QCOMPARE(m_box.asked[0].style, 292);
    QCOMPARE(confirmationAnswer, answer);
    // Clearing the notes never touches the clipboard.
    QCOMPARE(m_clipboard.text(), OldContent);
    if (cleared) {
        QCOMPARE(rch.Text(), QString());
        // A single block with no list shows that the bullet formatting went along with the text.
        QCOMPARE(rch.document()->blockCount(), 1);
        QVERIFY(!rch.document()->begin().textList());
        // QTRY_VERIFY polls until the focus has reached the notes.
        QTRY_VERIFY(rch.hasFocus());
    } else {
        QCOMPARE(rch.Text(), QStringLiteral("first\r\nsecond"));
        QCOMPARE(rch.TextRTF(), rtfBefore);
        // A refused clear also keeps the caret and leaves the focus on the other field.
        QCOMPARE(rch.SelStart(), 2);
        QVERIFY(m_window->elsewhere->hasFocus());
    }
}

QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
