// The main window: its menu tree, geometry, modified marker, Save, Revert and autosave.
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    void menuTree_data();
    void menuTree();
    void menuBarShowsFiveMenus();
    void designTimeGeometry();
    void typingSetsMarkerAndSaveClearsIt();
    void saveRewritesUnchangedNotes();
    void undoSetsMarker();
    void revert_data();
    void revert();
    void revertOfMissingFileKeepsText();
    void thirdTickSaves();
    void autosaveToggleRestartsCount();
    void saveIntoFolderInTheWay();
    void fileExists_data();
    void fileExists();
    void commandItemsMark_data();
    void commandItemsMark();
};

namespace {

// One row of the expected menu tree: the object name, the caption, the object name of its parent
// menu (empty for a top-level menu), whether the row is a separator, and whether it starts
// checked.
struct MenuRow
{
    const char *name;
    const char *caption;
    const char *parent;
    bool separator;
    bool checked;
};

// The whole tree, top to bottom.
const MenuRow menuRows[] = {
    {"MNU", "", "", false, false},
    {"Item1", "Restore", "MNU", false, false},
    {"sep1", "", "MNU", true, false},
    {"SysTrayExitMNU", "Exit", "MNU", false, false},
    {"FileMNU", "&File", "", false, false},
    {"SaveMNU", "&Save", "FileMNU", false, false},
    {"RevertMNU", "&Revert", "FileMNU", false, false},
    {"PrintMNU", "&Print", "FileMNU", false, false},
    {"sep2", "", "FileMNU", true, false},
    {"ExitMNU", "E&xit", "FileMNU", false, false},
    {"EditMNU", "&Edit", "", false, false},
    {"CopyMNU", "&Copy", "EditMNU", false, false},
    {"CutMNU", "C&ut", "EditMNU", false, false},
    {"PasteMNU", "&Paste", "EditMNU", false, false},
    {"DeleteMNU", "&Delete", "EditMNU", false, false},
    {"SelectAllMNU", "Select &all", "EditMNU", false, false},
    {"sep3", "", "EditMNU", true, false},
    {"ClearClipboardMNU", "Clear Clip&board", "EditMNU", false, false},
    {"ClearNotesMNU", "Clear No&tes", "EditMNU", false, false},
    {"InsertMNU", "&Insert", "EditMNU", false, false},
    {"TimeMNU", "Time", "InsertMNU", false, false},
    {"DateMNU", "Date", "InsertMNU", false, false},
    {"TextMNU", "&Text", "", false, false},
    {"ForegroundMNU", "Foreground", "TextMNU", false, false},
    {"BackgroundMNU", "Background", "TextMNU", false, false},
    {"sep6", "", "TextMNU", true, false},
    {"BulletsMNU", "&Bullets", "TextMNU", false, false},
    {"FontMNU", "&Font", "TextMNU", false, false},
    {"ColorMNU", "&Color", "", false, false},
    {"RedMNU", "&Red", "ColorMNU", false, false},
    {"BlueMNU", "&Blue", "ColorMNU", false, false},
    {"GreenMNU", "&Green", "ColorMNU", false, false},
    {"BlackMNU", "&Black", "ColorMNU", false, false},
    {"CyanMNU", "&Cyan", "ColorMNU", false, false},
    {"YellowMNU", "&Yellow", "ColorMNU", false, false},
    {"OrangeMNU", "&Orange", "ColorMNU", false, false},
    {"PurpleMNU", "&Purple", "ColorMNU", false, false},
    {"GrayMNU", "Gr&ay", "ColorMNU", false, false},
    {"PinkMNU", "P&ink", "ColorMNU", false, false},
    {"StyleMNU", "&Style", "", false, false},
    {"NormalMNU", "&Normal", "StyleMNU", false, false},
    {"BoldMNU", "&Bold", "StyleMNU", false, false},
    {"ItalicMNU", "&Italic", "StyleMNU", false, false},
    {"StrikethruMNU", "&Strikethru", "StyleMNU", false, false},
    {"UnderlineMNU", "&Underline", "StyleMNU", false, false},
    {"sep5", "", "StyleMNU", true, false},
    {"ProgramMNU", "&Options", "", false, false},
    {"AlwaysOnTopMNU", "Always on &top", "ProgramMNU", false, false},
    {"AutosaveMNU", "&Autosave", "ProgramMNU", false, true},
    {"CenterMNU", "&Center on screen", "ProgramMNU", false, false},
    {"ResizeMNU", "&Resize to default", "ProgramMNU", false, false},
    {"MinimizeMNU", "&Minimize to tray", "ProgramMNU", false, true},
    {"HelpMNU", "&Help", "", false, false},
    {"WebsiteMNU", "&Website", "HelpMNU", false, false},
    {"AboutMNU", "&About", "HelpMNU", false, false},
};

// Searches every QAction below the form by object name and takes the first match. It returns null
// when no action has that name, which each caller rejects with QVERIFY.
QAction *findItem(Form1 &form, const QString &name)
{
    const QList<QAction *> actions = form.findChildren<QAction *>(name);
    return actions.isEmpty() ? nullptr : actions.first();
}

} // namespace

void TestForm1::menuTree_data()
{
    QTest::addColumn<int>("row");
    // One data row per table entry, named after the item. It carries only the entry's index, so
    // menuTree can look back at earlier entries.
    for (int i = 0; i < int(std::size(menuRows)); ++i)
        QTest::newRow(menuRows[i].name) << i;
}

void TestForm1::menuTree()
{
    QFETCH(int, row);
    const MenuRow &item = menuRows[row];
    FormFixture fixture;
    Form1 &form = fixture.create(false);

    QAction *action = findItem(form, QLatin1String(item.name));
    QVERIFY(action);
    // Separator or not, every item must be enabled, carry no shortcut and match its checked state.
    // Only Autosave and Minimize to tray start checked.
    QCOMPARE(action->isSeparator(), item.separator);
    if (!item.separator)
        QCOMPARE(action->text(), QLatin1String(item.caption));
    QCOMPARE(action->isChecked(), item.checked);
    QVERIFY(action->shortcut().isEmpty());
    QVERIFY(action->isEnabled());

    // The item stands right after its predecessor within the same menu.
    if (*item.parent) {
        auto *parent = form.findChild<QMenu *>(QLatin1String(item.parent));
        QVERIFY(parent);
        const QList<QAction *> siblings = parent->actions();
        QVERIFY(siblings.contains(action));
        const MenuRow *previous = nullptr;
        // The predecessor is the nearest earlier row with the same parent, so the table's order
        // within each menu is the menu's order. For example, no earlier row has MNU as parent, so
        // Item1 must be at index 0, and sep1 must come right after Item1.
        for (int i = row - 1; i >= 0 && !previous; --i) {
            if (qstrcmp(menuRows[i].parent, item.parent) == 0)
                previous = &menuRows[i];
        }
        const int index = int(siblings.indexOf(action));
        if (previous)
            QCOMPARE(siblings.value(index - 1)->objectName(), QLatin1String(previous->name));
        else
            QCOMPARE(index, 0);
    }
}

void TestForm1::menuBarShowsFiveMenus()
{
    FormFixture fixture;
    Form1 &form = fixture.create(false);
    QStringList shown;
    for (QAction *action : form.menuBar()->actions())
        shown << action->text();
    QCOMPARE(shown, (QStringList{"&File", "&Edit", "&Text", "&Options", "&Help"}));
    // The hidden menus still hold all their items, the Style menu ending with its separator.
    QCOMPARE(form.MNU->actions().size(), 3);
    QCOMPARE(form.ColorMNU->actions().size(), 10);
    QCOMPARE(form.StyleMNU->actions().size(), 6);
    QVERIFY(form.StyleMNU->actions().last()->isSeparator());
}

void TestForm1::designTimeGeometry()
{
    FormFixture fixture;
    Form1 &form = fixture.create(false);
    // At 15 twips per pixel, the 401 by 193 pixel text box is 6015 by 2895 twips. The form's Width
    // and Height, 6135 by 3585, must read the same before and after the window is shown.
    QCOMPARE(form.twipsPerPixelX(), 15);
    QCOMPARE(form.Width(), 6135.0f);
    QCOMPARE(form.Height(), 3585.0f);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Width(), 6135.0f);
    QCOMPARE(form.Height(), 3585.0f);
    QCOMPARE(form.RichTextBox1->geometry(), QRect(0, 0, 401, 193));
    QCOMPARE(form.RichTextBox1->Width(), 6015);
    QCOMPARE(form.RichTextBox1->Height(), 2895);
    QCOMPARE(form.centralWidget()->size(), QSize(401, 193));
}

void TestForm1::typingSetsMarkerAndSaveClearsIt()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    // The title gains a trailing " *" while the notes are changed and loses it on save. The saved
    // file must open with the rtf1 group, end with its closing brace and CR LF, and contain the
    // typed words.
    QCOMPARE(form.windowTitle(), QStringLiteral("Penmarl! 2000"));
    QTest::keyClicks(form.RichTextBox1, "hello notes");
    QCOMPARE(form.windowTitle(), QStringLiteral("Penmarl! 2000 *"));
    QVERIFY(form.notesChanged());

    form.SaveMNU->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Penmarl! 2000"));
    const QByteArray saved = fixture.readFile("Penmarl!.rtf");
    QVERIFY(saved.startsWith("{\\rtf1"));
    QVERIFY(saved.endsWith("}\r\n"));
    QVERIFY(saved.contains("hello notes"));
}

void TestForm1::saveRewritesUnchangedNotes()
{
    FormFixture fixture;
    // Save writes even when nothing changed. The file comes back rewritten, with different bytes
    // that still hold "kept" and now end with CR LF, and the marker stays clear.
    fixture.writeFile("Penmarl!.rtf", "{\\rtf1\\ansi kept}");
    Form1 &form = fixture.create();
    QVERIFY(!form.notesChanged());
    form.SaveMNU_Click();
    const QByteArray saved = fixture.readFile("Penmarl!.rtf");
    QVERIFY(saved.contains("kept"));
    QVERIFY(saved.endsWith("}\r\n"));
    QVERIFY(saved != "{\\rtf1\\ansi kept}");
    QVERIFY(!form.notesChanged());
}

void TestForm1::undoSetsMarker()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    QTest::keyClicks(form.RichTextBox1, "abc");
    form.SaveMNU_Click();
    QVERIFY(!form.notesChanged());
    // Undo after a save counts as a change, so the marker follows any edit of the text, not only
    // typing.
    form.RichTextBox1->undo();
    QVERIFY(form.notesChanged());
}

void TestForm1::revert_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("reverted");
    // Each number is queued as the message box's answer; going by the row names, 6 is yes and 7 is
    // no. With nothing queued, the recorded confirmation is 7, the same as no, which
    // answers.value(0, 7) supplies.
    QTest::newRow("yes") << QList<int>{6} << true;
    QTest::newRow("no") << QList<int>{7} << false;
    QTest::newRow("default button (Enter)") << QList<int>{} << false;
}

void TestForm1::revert()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, reverted);
    FormFixture fixture;
    fixture.writeFile("Penmarl!.rtf", "{\\rtf1\\ansi saved text}");
    Form1 &form = fixture.create();
    QTest::keyClicks(form.RichTextBox1, " and more");
    for (int answer : answers)
        fixture.messageBox.answers.enqueue(answer);

    form.RevertMNU->trigger();
    QCOMPARE(fixture.messageBox.asked.size(), 1);
    QCOMPARE(fixture.messageBox.asked[0].text, QStringLiteral("Lose all changes since your last save?"));
    QCOMPARE(fixture.messageBox.asked[0].title, QStringLiteral("Revert to saved"));
    QCOMPARE(fixture.messageBox.asked[0].style, 292);
    QCOMPARE(form.confirmationAnswer(), QString::number(answers.value(0, 7)));
    if (reverted) {
        // On yes, the text is reloaded from the file, the caret goes to position 10, the end of
        // the ten-character "saved text", and the marker clears.
        QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("saved text"));
        QCOMPARE(form.RichTextBox1->SelStart(), 10);
        QVERIFY(!form.notesChanged());
    } else {
        QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("saved text and more"));
        QVERIFY(form.notesChanged());
    }
}

void TestForm1::revertOfMissingFileKeepsText()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    QTest::keyClicks(form.RichTextBox1, "precious");
    // With the file gone, answering yes to Revert keeps the typed text and the marker, and a
    // second message reports that the file could not be read.
    QVERIFY(QFile::remove(fixture.path("Penmarl!.rtf")));
    fixture.messageBox.answers.enqueue(6);
    form.RevertMNU_Click();
    QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("precious"));
    QVERIFY(form.notesChanged());
    QCOMPARE(fixture.messageBox.asked.size(), 2);
    QVERIFY(fixture.messageBox.asked[1].text.contains("could not be read"));
}

void TestForm1::thirdTickSaves()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    QVERIFY(form.Timer1->isActive());
    // Timer1 fires every 60000 ms. A save comes on every third tick: the count goes 1, then 2,
    // then back to 0 on the third tick, when the file gains the typed text.
    QCOMPARE(form.Timer1->interval(), 60000);
    QTest::keyClicks(form.RichTextBox1, "tick");
    form.Timer1_Timer();
    form.Timer1_Timer();
    QCOMPARE(form.autosaveTicks(), qint16(2));
    QVERIFY(form.notesChanged());
    QVERIFY(!fixture.readFile("Penmarl!.rtf").contains("tick"));
    form.Timer1_Timer();
    QCOMPARE(form.autosaveTicks(), qint16(0));
    QVERIFY(!form.notesChanged());
    QVERIFY(fixture.readFile("Penmarl!.rtf").contains("tick"));
}

void TestForm1::autosaveToggleRestartsCount()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.Timer1_Timer();
    form.Timer1_Timer();
    // Turning Autosave off stops Timer1 and zeroes the count. Turning it back on restarts the
    // timer with the count still at zero, so the two earlier ticks are lost.
    form.AutosaveMNU->trigger();
    QVERIFY(!form.AutosaveMNU->isChecked());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.autosaveTicks(), qint16(0));
    form.AutosaveMNU->trigger();
    QVERIFY(form.AutosaveMNU->isChecked());
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.autosaveTicks(), qint16(0));
    // Three more ticks before the next save.
    QTest::keyClicks(form.RichTextBox1, "x");
    form.Timer1_Timer();
    form.Timer1_Timer();
    QVERIFY(form.notesChanged());
    form.Timer1_Timer();
    QVERIFY(!form.notesChanged());
}

void TestForm1::saveIntoFolderInTheWay()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    QVERIFY(QFile::remove(fixture.path("Penmarl!.rtf")));
    // A folder with the file's name makes saving fail. The marker and the text stay, and exactly
    // one message reports the failure.
    QVERIFY(QDir(fixture.dir.path()).mkdir("Penmarl!.rtf"));
    QTest::keyClicks(form.RichTextBox1, "keep me");

    form.SaveMNU_Click();
    QVERIFY(form.notesChanged());
    QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("keep me"));
    QCOMPARE(fixture.messageBox.asked.size(), 1);
    QVERIFY(fixture.messageBox.asked[0].text.contains("could not be saved"));

    // A failing autosave says so once, then keeps trying quietly until a save works.
    for (int tick = 0; tick < 9; ++tick)
        form.Timer1_Timer();
    // Nine ticks make three autosave attempts, yet only one more message appears, two in all. Once
    // the folder is removed, the next three ticks save.
    QCOMPARE(fixture.messageBox.asked.size(), 2);
    QVERIFY(QDir(fixture.dir.path()).rmdir("Penmarl!.rtf"));
    for (int tick = 0; tick < 3; ++tick)
        form.Timer1_Timer();
    QVERIFY(!form.notesChanged());
    QVERIFY(fixture.readFile("Penmarl!.rtf").contains("keep me"));
}

void TestForm1::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // File_Exists is true only for a visible regular file, read-only included. A missing file, a
    // folder, a dot-named hidden file and an empty name all give false.
    QTest::newRow("file") << "file.rtf" << true;
    QTest::newRow("read-only file") << "readonly.rtf" << true;
    QTest::newRow("missing") << "missing.rtf" << false;
    QTest::newRow("folder") << "folder.rtf" << false;
    QTest::newRow("hidden") << ".hidden.rtf" << false;
    QTest::newRow("empty name") << "" << false;
}

void TestForm1::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    FormFixture fixture;
    fixture.writeFile("file.rtf", "x");
    fixture.writeFile("readonly.rtf", "x");
    // Leaves only owner read permission, and the file must still count as existing.
    QFile::setPermissions(fixture.path("readonly.rtf"), QFile::ReadOwner);
    fixture.writeFile(".hidden.rtf", "x");
    QDir(fixture.dir.path()).mkdir("folder.rtf");
    Form1 &form = fixture.create(false);
    // An empty name is passed as a null QString rather than as the folder's own path, so the empty
    // case itself is tested.
    QCOMPARE(form.File_Exists(name.isEmpty() ? QString() : fixture.path(name)), exists);
}

void TestForm1::commandItemsMark_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("marks");
    // The marking items edit the text or its formatting: cut, paste, delete, inserted time and
    // date, bullets, the first and last colours and the first and last styles.
    for (const char *item : {"CutMNU", "PasteMNU", "DeleteMNU", "TimeMNU", "DateMNU", "BulletsMNU", "RedMNU",
                             "PinkMNU", "NormalMNU", "UnderlineMNU"})
        QTest::newRow(item) << item << true;
    for (const char *item : {"CopyMNU", "SelectAllMNU", "ForegroundMNU", "FontMNU"})
        QTest::newRow(item) << item << false;
}

// Every command item reaches its command; those that change the notes set the marker (the
// dialogs here are cancelled).
void TestForm1::commandItemsMark()
{
    QFETCH(QString, item);
    QFETCH(bool, marks);
    FormFixture fixture;
    Form1 &form = fixture.create();
    // The first four characters of "some notes" are selected so that cut, delete and the
    // formatting items have something to act on.
    form.RichTextBox1->setText(QStringLiteral("some notes"));
    form.RichTextBox1->setSelStart(0);
    form.RichTextBox1->setSelLength(4);
    QAction *action = findItem(form, item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(form.notesChanged(), marks);
    if (item == QLatin1String("BulletsMNU"))
        QVERIFY(form.BulletsMNU->isChecked());
    // The inserted time, taken from the fixture's clock and followed by two blanks, must lead the
    // text.
    if (item == QLatin1String("TimeMNU"))
        QVERIFY(form.RichTextBox1->Text().startsWith(fixture.clock.time + "  "));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
