/*
 * Exercises the formatting commands (preset colours, the five styles, the colour and font dialogs,
 * and bullets) against a fresh NotesWindow whose rich text box "rch" holds the notes while a
 * second widget holds the focus. Dialog answers come from a ScriptedDialogs queue, which also
 * records what each call offered and which flags it saw. FailingDialogs throws instead of
 * answering. Each command returns whether the changed marker is due. The tests check that value,
 * the formats read back through fontAt, colorAt and isBulleted, the unchanged text, and where the
 * focus ends.
 */
#include "commands/format_commands.h"
#include "platform/common_dialog.h"
#include "tests/commands/notes_window.h"
#include "tests/support/doubles.h"

#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <stdexcept>

Q_DECLARE_METATYPE(FontChoice)

namespace {

// A desktop whose dialogs fail outright instead of answering.
class FailingDialogs : public DialogService
{
public:
    // Both pickers throw std::runtime_error rather than returning std::nullopt, so the tests see
    // an exception escaping the dialog as distinct from a Cancel.
    std::optional<qint32> pickColor(qint32, int) override { throw std::runtime_error("no colour dialog"); }
    std::optional<FontChoice> pickFont(const FontChoice &, int) override
    {
        throw std::runtime_error("no fonts to offer");
    }
};

// Lets one data-driven test drive the three dialog commands through run() by choosing a row value.
enum class DialogCommand { Foreground, Background, Font };

// Forwards to the matching command and passes its marker result through. The final return false is
// reached only for a value outside the three enumerators.
bool run(DialogCommand command, RichTextBox &rch, CommonDialog &dialog)
{
    switch (command) {
    case DialogCommand::Foreground:
        return commands::Foreground(rch, dialog);
    case DialogCommand::Background:
        return commands::Background(rch, dialog);
    case DialogCommand::Font:
        return commands::Font(rch, dialog);
    }
    return false;
}

// The background the tests expect when nothing changed it. It is compared with rch.BackColor(),
// which reads back in the same packed integer form the colour dialog answers with.
constexpr qint32 White = 0xFFFFFF;
// What setSelColor(0x0000FF) reads back as, so the packed values hold red in the low byte.
// colorDialog, font and styles rely on this.
const QColor Red(255, 0, 0);

} // namespace

Q_DECLARE_METATYPE(DialogCommand)

namespace QTest {
// Gives QCOMPARE a readable FontChoice when a comparison fails. QTest frees the returned string
// with delete[], which is why it is copied with qstrdup.
template<>
char *toString(const FontChoice &font)
{
    return qstrdup(qPrintable(QStringLiteral("%1 %2pt bold %3 italic %4 underline %5 strikethru %6")
                                  .arg(font.name)
                                  .arg(double(font.size))
                                  .arg(font.bold)
                                  .arg(font.italic)
                                  .arg(font.underline)
                                  .arg(font.strikethru)));
}
} // namespace QTest

class TestFormatCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void presetColors_data();
    void presetColors();
    void formatForTextTypedNext_data();
    void formatForTextTypedNext();
    void colorDialog_data();
    void colorDialog();
    void font_data();
    void font();
    void failingDialogIsTrapped_data();
    void failingDialogIsTrapped();
    void dialogKeepsItsPropertiesBetweenUses();
    void styles_data();
    void styles();
    void bulletsTwice();

private:
    // "alpha beta", with "beta" red, bold, italic, underlined, struck through, Serif 20.
    void setUpFormattedBeta();
    FontChoice fontAt(qsizetype pos) const;
    bool isBulleted(qsizetype pos) const;

    // Recreated by init for every row, so each row starts from untouched notes and a known focus.
    std::unique_ptr<NotesWindow> m_window;
    // Holds the queued answers plus the records (colorOffered, fontOffered, flagsSeen) the tests
    // inspect. It is reset in init so nothing carries between rows.
    ScriptedDialogs m_dialogs;
};

void TestFormatCommands::initTestCase()
{
    // Points QStandardPaths at test locations, so nothing written during the run lands in the
    // user's real folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestFormatCommands::init()
{
    m_window = std::make_unique<NotesWindow>();
    // Every focus check depends on the focus starting in the other widget, so a window that fails
    // to show ends the row here.
    QVERIFY(m_window->showWithFocusElsewhere());
    m_dialogs = ScriptedDialogs();
}

void TestFormatCommands::setUpFormattedBeta()
{
    RichTextBox &rch = *m_window->rch;
    // Start 6 and length 4 select "beta", positions 6 to 9 of "alpha beta".
    m_window->setNotes(QStringLiteral("alpha beta"), 6, 4);
    rch.setSelColor(0x0000FF);
    rch.setSelBold(true);
    rch.setSelItalic(true);
    rch.setSelUnderline(true);
    rch.setSelStrikeThru(true);
    rch.setSelFontName(QStringLiteral("Serif"));
    rch.setSelFontSize(20);
}

FontChoice TestFormatCommands::fontAt(qsizetype pos) const
{
    const QTextCharFormat format = m_window->formatAt(pos);
    FontChoice font;
    // An empty family list gives an empty name, because value(0) returns a default QString.
    font.name = format.fontFamilies().toStringList().value(0);
    font.size = float(format.fontPointSize());
    // Any weight at or above Bold counts as bold, so heavier weights compare equal to a bold
    // FontChoice.
    font.bold = format.fontWeight() >= QFont::Bold;
    font.italic = format.fontItalic();
    font.underline = format.fontUnderline();
    font.strikethru = format.fontStrikeOut();
    return font;
}

bool TestFormatCommands::isBulleted(qsizetype pos) const
{
    const QTextBlock block = m_window->rch->document()->findBlock(int(m_window->rch->toDocumentPosition(pos)));
    // Only a disc-style list counts. A paragraph in any other list style reads as not bulleted.
    return block.textList() && block.textList()->format().style() == QTextListFormat::ListDisc;
}

void TestFormatCommands::presetColors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("color");

    // Each tag must equal the item name of the table row at that index, which presetColors checks,
    // so these tags cannot be renamed freely.
    QTest::newRow("RedMNU") << 0 << "&Red" << QColor(255, 0, 0);
    QTest::newRow("BlueMNU") << 1 << "&Blue" << QColor(0, 0, 192);
    QTest::newRow("GreenMNU") << 2 << "&Green" << QColor(0, 192, 0);
    QTest::newRow("BlackMNU") << 3 << "&Black" << QColor(0, 0, 0);
    QTest::newRow("CyanMNU") << 4 << "&Cyan" << QColor(0, 192, 192);
    QTest::newRow("YellowMNU") << 5 << "&Yellow" << QColor(239, 204, 11);
    QTest::newRow("OrangeMNU") << 6 << "&Orange" << QColor(244, 135, 6);
    QTest::newRow("PurpleMNU") << 7 << "&Purple" << QColor(128, 0, 128);
    QTest::newRow("GrayMNU") << 8 << "Gr&ay" << QColor(128, 128, 128);
    QTest::newRow("PinkMNU") << 9 << "P&ink" << QColor(255, 128, 255);
}

// Each item colours exactly the selection with its own value; the focus stays where it was.
void TestFormatCommands::presetColors()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QColor, color);
    // The row comes from the command table itself, so the table's order is checked against the
    // data rows by index.
    const commands::PresetColor &preset = commands::PresetColors.at(index);
    QCOMPARE(QLatin1String(preset.item), QLatin1String(QTest::currentDataTag()));
    QCOMPARE(QString::fromLatin1(preset.caption), caption);
    QCOMPARE(fromBgr(preset.color), color);
    // "beta" is selected inside three words, so the characters on both sides of the selection can
    // be checked as untouched.
    m_window->setNotes(QStringLiteral("alpha beta gamma"), 6, 4);
    const QColor before = m_window->colorAt(0);

    QVERIFY(commands::SetPresetColor(*m_window->rch, preset.color));

    // Positions 6 to 9 are "beta"; 5 and 10 are the spaces around it.
    for (qsizetype pos = 6; pos < 10; ++pos)
        QCOMPARE(m_window->colorAt(pos), color);
    QCOMPARE(m_window->colorAt(5), before);
    QCOMPARE(m_window->colorAt(10), before);
    QCOMPARE(m_window->rch->Text(), QStringLiteral("alpha beta gamma"));
    // The command leaves the focus in the other widget rather than moving it to the notes.
    QVERIFY(m_window->elsewhere->hasFocus());
}

void TestFormatCommands::formatForTextTypedNext_data()
{
    QTest::addColumn<int>("command");

    // The row value picks a branch in formatForTextTypedNext: 0 is a preset colour, 1 a style, 2
    // the font dialog.
    QTest::newRow("preset colour") << 0;
    QTest::newRow("style") << 1;
    QTest::newRow("font") << 2;
}

// With nothing selected the format goes to what is typed next, and the marker is still due.
void TestFormatCommands::formatForTextTypedNext()
{
    QFETCH(int, command);
    RichTextBox &rch = *m_window->rch;
    // The caret sits between "a" and "b" with nothing selected.
    m_window->setNotes(QStringLiteral("ab"), 1);
    CommonDialog dialog(m_dialogs);
    // Only the font branch reads this answer. Other rows leave it queued, which does no harm
    // because init replaces m_dialogs.
    m_dialogs.fontAnswers.enqueue(FontChoice{QStringLiteral("Serif"), 30, true, false, false, false});

    bool marker = false;
    // 0x00C000 is the green preset, read back as QColor(0, 192, 0). Styles.at(1) is the BoldMNU
    // row of styles_data.
    if (command == 0)
        marker = commands::SetPresetColor(rch, 0x00C000);
    else if (command == 1)
        marker = commands::SetStyle(rch, commands::Styles.at(1));
    else
        marker = commands::Font(rch, dialog);
    QVERIFY(marker);
    // The command itself inserts nothing; only the typing below changes the text.
    QCOMPARE(rch.Text(), QStringLiteral("ab"));

    // The typed "x" lands at position 1 and is what must carry the pending format.
    QTest::keyClicks(&rch, QStringLiteral("x"));
    QCOMPARE(rch.Text(), QStringLiteral("axb"));
    const QTextCharFormat typed = m_window->formatAt(1);
    if (command == 0) {
        QCOMPARE(typed.foreground().color(), QColor(0, 192, 0));
    } else if (command == 1) {
        QCOMPARE(typed.fontWeight(), int(QFont::Bold));
    } else {
        QCOMPARE(fontAt(1), (FontChoice{QStringLiteral("Serif"), 30, true, false, false, false}));
    }
    // The format went only to the typed character: "a" before it stays non-bold.
    QVERIFY(m_window->formatAt(0).fontWeight() != int(QFont::Bold));
}

void TestFormatCommands::colorDialog_data()
{
    QTest::addColumn<DialogCommand>("command");
    QTest::addColumn<bool>("ok");

    QTest::newRow("foreground, OK") << DialogCommand::Foreground << true;
    QTest::newRow("foreground, Cancel") << DialogCommand::Foreground << false;
    QTest::newRow("background, OK") << DialogCommand::Background << true;
    QTest::newRow("background, Cancel") << DialogCommand::Background << false;
}

// OK colours the selection or the whole background and asks for the marker; Cancel changes
// nothing. The notes get the focus either way, and Cancel counts as a failure from now on.
void TestFormatCommands::colorDialog()
{
    QFETCH(DialogCommand, command);
    QFETCH(bool, ok);
    RichTextBox &rch = *m_window->rch;
    // "alpha" (0 to 4) is selected first and turned red, then the selection moves to "beta". A
    // change leaking outside the selection would show at position 0.
    m_window->setNotes(QStringLiteral("alpha beta"), 0, 5);
    rch.setSelColor(0x0000FF);
    m_window->select(6, 4);
    const QColor betaBefore = m_window->colorAt(6);
    constexpr qint32 Chosen = 0x336699;
    // An empty optional plays Cancel in the script.
    m_dialogs.colorAnswers.enqueue(ok ? std::optional<qint32>(Chosen) : std::nullopt);
    CommonDialog dialog(m_dialogs);

    QCOMPARE(run(command, rch, dialog), ok);

    // At most one of these is true, and neither is when the row cancels.
    const bool foreground = ok && command == DialogCommand::Foreground;
    const bool background = ok && command == DialogCommand::Background;
    // CancelError is expected set after the call whether the row chose OK or Cancel.
    QVERIFY(dialog.CancelError);
    QCOMPARE(m_dialogs.colorOffered.size(), 1);
    QCOMPARE(m_window->colorAt(0), Red);
    QCOMPARE(m_window->colorAt(6), foreground ? fromBgr(Chosen) : betaBefore);
    QCOMPARE(m_window->colorAt(9), foreground ? fromBgr(Chosen) : betaBefore);
    // Background takes the chosen packed value unchanged; otherwise it stays White.
    QCOMPARE(rch.BackColor(), background ? Chosen : White);
    QCOMPARE(rch.Text(), QStringLiteral("alpha beta"));
    // The selection ends as it began: start 6, length 4.
    QCOMPARE(rch.SelStart(), 6);
    QCOMPARE(rch.SelLength(), 4);
    // QTRY_VERIFY retries for a while, so focus handed over through the event loop still passes.
    QTRY_VERIFY(rch.hasFocus());
}

void TestFormatCommands::font_data()
{
    QTest::addColumn<std::optional<FontChoice>>("answer");
    QTest::addColumn<FontChoice>("after");
    QTest::addColumn<bool>("marker");

    // The font setUpFormattedBeta gives "beta". Rows that apply nothing, or only part, expect it
    // back.
    const FontChoice before{QStringLiteral("Serif"), 20, true, true, true, true};
    QTest::newRow("OK, all six given at once")
        << std::optional<FontChoice>(FontChoice{QStringLiteral("Monospace"), 14, false, true, false, true})
        << FontChoice{QStringLiteral("Monospace"), 14, false, true, false, true} << true;
    QTest::newRow("OK, every style off")
        << std::optional<FontChoice>(FontChoice{QStringLiteral("Sans"), 9.5, false, false, false, false})
        << FontChoice{QStringLiteral("Sans"), 9.5, false, false, false, false} << true;
    QTest::newRow("Cancel") << std::optional<FontChoice>() << before << false;
    // An empty face stops the command before anything is applied, and no marker is due.
    QTest::newRow("no face: nothing applied")
        << std::optional<FontChoice>(FontChoice{QString(), 12, false, false, false, false}) << before << false;
    // Size 0 stops the command after the face. "Sans" is applied, but size 20 and all four styles
    // stay from before, and the marker is not due.
    QTest::newRow("no size: the face stays applied, nothing after it")
        << std::optional<FontChoice>(FontChoice{QStringLiteral("Sans"), 0, false, false, false, false})
        << FontChoice{QStringLiteral("Sans"), 20, true, true, true, true} << false;
}

// The selection takes face, size and the four styles together, keeps its colour, and the
// marker is due only when all six were applied; the notes get the focus in every case.
void TestFormatCommands::font()
{
    QFETCH(std::optional<FontChoice>, answer);
    QFETCH(FontChoice, after);
    QFETCH(bool, marker);
    setUpFormattedBeta();
    m_dialogs.fontAnswers.enqueue(answer);
    CommonDialog dialog(m_dialogs);

    QCOMPARE(commands::Font(*m_window->rch, dialog), marker);

    // The dialog saw the flag value 257 on its one call. dialogKeepsItsPropertiesBetweenUses
    // expects the same value on every call.
    QCOMPARE(m_dialogs.flagsSeen, QList<int>{257});
    QVERIFY(dialog.CancelError);
    QCOMPARE(fontAt(6), after);
    QCOMPARE(fontAt(9), after);
    // The font change must not touch the colour, so "beta" stays red.
    QCOMPARE(m_window->colorAt(6), Red);
    // "alpha", outside the selection, keeps normal weight.
    QCOMPARE(m_window->formatAt(0).fontWeight(), int(QFont::Normal));
    QCOMPARE(m_window->rch->Text(), QStringLiteral("alpha beta"));
    QTRY_VERIFY(m_window->rch->hasFocus());
}

void TestFormatCommands::failingDialogIsTrapped_data()
{
    QTest::addColumn<DialogCommand>("command");

    QTest::newRow("foreground") << DialogCommand::Foreground;
    QTest::newRow("background") << DialogCommand::Background;
    QTest::newRow("font") << DialogCommand::Font;
}

// A dialog that cannot be shown ends the command quietly, with the focus back in the notes.
void TestFormatCommands::failingDialogIsTrapped()
{
    QFETCH(DialogCommand, command);
    setUpFormattedBeta();
    // The whole RTF is captured, so any change at all would fail the comparison, not only the
    // attributes checked elsewhere.
    const QByteArray rtfBefore = m_window->rch->TextRTF();
    FailingDialogs failing;
    CommonDialog dialog(failing);

    // The thrown exception must not escape run(); the command returns false instead.
    QVERIFY(!run(command, *m_window->rch, dialog));

    QCOMPARE(m_window->rch->TextRTF(), rtfBefore);
    QCOMPARE(m_window->rch->BackColor(), White);
    QTRY_VERIFY(m_window->rch->hasFocus());
}

// One dialog serves both commands: the font dialog is offered what it kept from its last use,
// never the selection's font, and the colour dialog runs with the options the font left.
void TestFormatCommands::dialogKeepsItsPropertiesBetweenUses()
{
    RichTextBox &rch = *m_window->rch;
    setUpFormattedBeta();
    CommonDialog dialog(m_dialogs);
    const FontChoice chosen{QStringLiteral("Monospace"), 16, true, false, false, false};
    // Each second answer is a Cancel, so the second Font call and the Background call return
    // false.
    m_dialogs.fontAnswers << chosen << std::nullopt;
    constexpr qint32 Chosen = 0x123456;
    m_dialogs.colorAnswers << Chosen << std::nullopt;

    QVERIFY(commands::Font(rch, dialog));
    // "alpha" is selected and given another face and size, to show the second font dialog is not
    // seeded from the selection.
    m_window->select(0, 5);
    rch.setSelFontName(QStringLiteral("Sans"));
    rch.setSelFontSize(8);
    QVERIFY(!commands::Font(rch, dialog));
    QVERIFY(commands::Foreground(rch, dialog));
    QVERIFY(!commands::Background(rch, dialog));

    // The first offer is a default-constructed FontChoice; the second is what the first call
    // chose.
    QCOMPARE(m_dialogs.fontOffered, (QList<FontChoice>{FontChoice{}, chosen}));
    // The colour dialog is offered 0 first, then the colour Foreground chose, so its value
    // persists into Background.
    QCOMPARE(m_dialogs.colorOffered, (QList<qint32>{0, Chosen}));
    // The same flag value appears on all four calls, font and colour alike.
    QCOMPARE(m_dialogs.flagsSeen, (QList<int>{257, 257, 257, 257}));
    QVERIFY(dialog.CancelError);
    // The cancelled Background left the background White.
    QCOMPARE(rch.BackColor(), White);
}

void TestFormatCommands::styles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("strikethru");
    QTest::addColumn<bool>("underline");

    // As with the presets, the tags must match the table's item names.
    QTest::newRow("NormalMNU") << 0 << "&Normal" << false << false << false << false;
    QTest::newRow("BoldMNU") << 1 << "&Bold" << true << false << false << false;
    QTest::newRow("ItalicMNU") << 2 << "&Italic" << false << true << false << false;
    QTest::newRow("StrikethruMNU") << 3 << "&Strikethru" << false << false << true << false;
    QTest::newRow("UnderlineMNU") << 4 << "&Underline" << false << false << false << true;
}

// On text that has all four styles, each item leaves exactly its own: it sets, never toggles
// or combines, and keeps face, size and colour.
void TestFormatCommands::styles()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, strikethru);
    QFETCH(bool, underline);
    const commands::StyleRow &style = commands::Styles.at(index);
    QCOMPARE(QLatin1String(style.item), QLatin1String(QTest::currentDataTag()));
    QCOMPARE(QString::fromLatin1(style.caption), caption);
    // The text starts with all four styles, so every style a row turns off is visible.
    setUpFormattedBeta();

    QVERIFY(commands::SetStyle(*m_window->rch, style));

    // Face, size and colour come from setUpFormattedBeta; only the four style flags vary by row.
    const FontChoice after{QStringLiteral("Serif"), 20, bold, italic, underline, strikethru};
    QCOMPARE(fontAt(6), after);
    QCOMPARE(fontAt(9), after);
    QCOMPARE(m_window->colorAt(6), Red);
    QVERIFY(m_window->elsewhere->hasFocus());
}

// The first use turns bullets on even where a paragraph had them; the second turns them off
// wherever the caret is by then. The check mark follows, and the marker is due each time.
void TestFormatCommands::bulletsTwice()
{
    RichTextBox &rch = *m_window->rch;
    // Positions in Text(): "one" is 0-2, a break 3-4, "two" 5-7, a break 8-9, and "three" 10-14.
    m_window->setNotes(QStringLiteral("one\r\ntwo\r\nthree"), 0);
    // With the caret at 0, only "one" has a bullet before the command runs.
    rch.setSelBullet(true);
    m_window->select(1, 6); // from "one" into "two"
    bool checked = false;

    // "one" already had a bullet, yet the first use applies bullets to both paragraphs touched and
    // sets checked.
    QVERIFY(commands::Bullets(rch, checked));
    QVERIFY(checked);
    QVERIFY(isBulleted(0));
    QVERIFY(isBulleted(5));
    QVERIFY(!isBulleted(10));

    m_window->select(12, 0); // inside "three"
    // The command follows checked, not the paragraph. It flips checked to false and applies "off"
    // to "three", which had no bullet, so the earlier bullets stay.
    QVERIFY(commands::Bullets(rch, checked));
    QVERIFY(!checked);
    QVERIFY(isBulleted(0));
    QVERIFY(isBulleted(5));
    QVERIFY(!isBulleted(10));

    m_window->select(6, 0); // inside "two"
    // The third use flips checked back to true and bullets "two", which was still bulleted, so
    // isBulleted(5) simply stays true.
    QVERIFY(commands::Bullets(rch, checked));
    QVERIFY(checked);
    QVERIFY(isBulleted(5));

    // The line breaks survive the list changes and still read as "\r\n" in Text().
    QCOMPARE(rch.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    QVERIFY(m_window->elsewhere->hasFocus());
}

QTEST_MAIN(TestFormatCommands)
#include "tst_format_commands.moc"
