// Start-up, the settings file and the close question.
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartInEmptyFolder();
    void settingsWithoutNotes();
    void loadConfig_data();
    void loadConfig();
    void settingsWritten_data();
    void settingsWritten();
    void close_data();
    void close();
    void endedByTheSystem_data();
    void endedByTheSystem();
    void unreadableNotes_data();
    void unreadableNotes();
    void folderInPlaceOfNotesIsLeftAlone();
};

namespace {

// The eight lines in the order the form reads them: the always-on-top flag, the autosave flag,
// then left, top, width and height, the background colour in the padded printed form, and the
// minimize-to-tray flag; settingsWithoutNotes shows which number lands where.
const QByteArray typicalSettings = "AlwaysOnTop=False\r\nAutoSave=True\r\n1500\r\n1200\r\n7500\r\n4500\r\n"
                                   " 255 \r\nMinimizeToTray=True\r\n";

} // namespace

void TestStartup::firstStartInEmptyFolder()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    // A missing notes file is created at once as RTF, while the settings file is only written on
    // close, as the close test shows.
    QVERIFY(QFileInfo(fixture.path("Penmarl!.rtf")).isFile());
    QVERIFY(fixture.readFile("Penmarl!.rtf").startsWith("{\\rtf1"));
    QVERIFY(!QFileInfo::exists(fixture.path("Penmarl!.ini")));
    QVERIFY(!form.AlwaysOnTopMNU->isChecked());
    QVERIFY(form.AutosaveMNU->isChecked());
    // Autosave is on by default, so its timer runs from the start.
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.MinimizeMNU->isChecked());
    // About is enabled exactly when always-on-top is off, as loadConfig checks.
    QVERIFY(form.AboutMNU->isEnabled());
    QCOMPARE(form.RichTextBox1->BackColor(), 0x00FFFFFF);
    QCOMPARE(form.Width(), 6135.0f);
    QCOMPARE(form.Height(), 3585.0f);
    const QSize screen = fixture.screen.sizeTwips();
    // With no saved position the form is centred on the screen in the same units as its size; the
    // tolerance of 15 allows for rounding.
    QVERIFY(qAbs(form.Left() - (screen.width() - 6135) / 2.0f) <= 15);
    QVERIFY(qAbs(form.Top() - (screen.height() - 3585) / 2.0f) <= 15);
    QCOMPARE(form.windowTitle(), QStringLiteral("Penmarl! 2000"));
    QVERIFY(fixture.messageBox.asked.isEmpty());
}

void TestStartup::settingsWithoutNotes()
{
    FormFixture fixture;
    fixture.writeFile("Penmarl!.ini", typicalSettings);
    Form1 &form = fixture.create();
    QVERIFY(QFileInfo(fixture.path("Penmarl!.rtf")).isFile());
    QCOMPARE(form.RichTextBox1->BackColor(), 255);
    QCOMPARE(form.Width(), 7500.0f);
    QCOMPARE(form.Height(), 4500.0f);
    QCOMPARE(form.Left(), 1500.0f);
    QCOMPARE(form.Top(), 1200.0f);
}

void TestStartup::loadConfig_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("autosave");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<float>("width");
    QTest::addColumn<qint32>("color");

    const QByteArray tail = "1500\r\n1200\r\n7500\r\n4500\r\n 255 \r\n";
    QTest::newRow("typical") << typicalSettings << false << true << true << 7500.0f << 255;
    QTest::newRow("always on top") << "AlwaysOnTop=True\r\nAutoSave=True\r\n" + tail + "MinimizeToTray=True\r\n"
                                   << true << true << true << 7500.0f << 255;
    // Always-on-top turns on only for the exact text AlwaysOnTop=True; lower-case true or a
    // trailing blank leaves it off.
    QTest::newRow("on top, other case") << "AlwaysOnTop=true\r\nAutoSave=True\r\n" + tail + "MinimizeToTray=True\r\n"
                                        << false << true << true << 7500.0f << 255;
    QTest::newRow("on top, trailing blank") << "AlwaysOnTop=True \r\nAutoSave=True\r\n" + tail + "x\r\n"
                                            << false << true << true << 7500.0f << 255;
    // Once the autosave line is present, anything but AutoSave=True switches autosave off, whereas
    // an empty file keeps it on.
    QTest::newRow("autosave other text") << "AlwaysOnTop=False\r\nAutoSave=yes\r\n" + tail + "MinimizeToTray=True\r\n"
                                         << false << false << true << 7500.0f << 255;
    QTest::newRow("minimize off") << "AlwaysOnTop=False\r\nAutoSave=True\r\n" + tail + "MinimizeToTray=False\r\n"
                                  << false << true << false << 7500.0f << 255;
    // Minimize-to-tray works the other way round: only the exact MinimizeToTray=False turns it
    // off, while another case, an empty line or unrelated text keeps it on.
    QTest::newRow("minimize, other case") << "AlwaysOnTop=False\r\nAutoSave=True\r\n" + tail + "MinimizeToTray=false\r\n"
                                          << false << true << true << 7500.0f << 255;
    QTest::newRow("empty line 8") << "AlwaysOnTop=False\r\nAutoSave=True\r\n" + tail + "\r\n"
                                  << false << true << true << 7500.0f << 255;
    // Lines after the eighth are ignored, so the later AlwaysOnTop=True has no effect.
    QTest::newRow("more than eight lines") << typicalSettings + "extra\r\nAlwaysOnTop=True\r\n"
                                           << false << true << true << 7500.0f << 255;
    // Lines ended by a bare carriage return read the same as CR LF.
    QTest::newRow("CR without LF") << QByteArray(typicalSettings).replace("\r\n", "\r")
                                   << false << true << true << 7500.0f << 255;
    // A file cut short after two lines takes both flags from it and keeps the defaults for
    // everything else.
    QTest::newRow("short: two lines") << QByteArray("AlwaysOnTop=True\r\nAutoSave=False\r\n")
                                      << true << false << true << 6135.0f << 0x00FFFFFF;
    QTest::newRow("empty file") << QByteArray() << false << true << true << 6135.0f << 0x00FFFFFF;
    // When no number can be read, the geometry and colour keep their defaults: width 6135 and
    // white.
    QTest::newRow("non-numeric lines") << QByteArray("AlwaysOnTop=False\r\nAutoSave=True\r\nleft\r\ntop\r\n"
                                                     "wide\r\nhigh\r\nwhite\r\nMinimizeToTray=True\r\n")
                                       << false << true << true << 6135.0f << 0x00FFFFFF;
    // Not-a-number, the infinities and 1e39, beyond the float range, count as unreadable just as
    // words do.
    QTest::newRow("NaN, inf, 1e39") << QByteArray("AlwaysOnTop=False\r\nAutoSave=True\r\nNaN\r\ninf\r\n"
                                                  "1e39\r\n-inf\r\n1e39\r\nMinimizeToTray=True\r\n")
                                    << false << true << true << 6135.0f << 0x00FFFFFF;
    static const char binary[] = "AlwaysOnTop=True\0\r\nAutoSave=True\r\n15\0000\r\n"
                                 "\xff\xfe\r\n7500\r\n4500\r\n 255 \r\nMinimize\xc3\r\n";
    QTest::newRow("NUL bytes and bad UTF-8") << QByteArray(binary, sizeof binary - 1)
                                             << false << true << true << 7500.0f << 255;
    QTest::newRow("10 MB line") << "AlwaysOnTop=False\r\nAutoSave=True\r\n" + QByteArray(10 << 20, '7')
                                       + "\r\n1200\r\n7500\r\n4500\r\n 255 \r\nMinimizeToTray=True\r\n"
                                << false << true << true << 6135.0f << 0x00FFFFFF;
}

void TestStartup::loadConfig()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, onTop);
    QFETCH(bool, autosave);
    QFETCH(bool, minimize);
    QFETCH(float, width);
    QFETCH(qint32, color);
    FormFixture fixture;
    fixture.writeFile("Penmarl!.ini", file);
    // The settings are read while the form is created, so every check below sees the loaded state.
    Form1 &form = fixture.create();
    QCOMPARE(form.AlwaysOnTopMNU->isChecked(), onTop);
    // Always-on-top both sets the stay-on-top window flag and disables About.
    QCOMPARE(form.AboutMNU->isEnabled(), !onTop);
    QCOMPARE(bool(form.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
    QCOMPARE(form.AutosaveMNU->isChecked(), autosave);
    QCOMPARE(form.Timer1->isActive(), autosave);
    QCOMPARE(form.MinimizeMNU->isChecked(), minimize);
    QCOMPARE(form.Width(), width);
    QCOMPARE(form.RichTextBox1->BackColor(), color);
    // No input, however broken, makes the form ask or tell the user anything.
    QVERIFY(fixture.messageBox.asked.isEmpty());
}

void TestStartup::settingsWritten_data()
{
    QTest::addColumn<qint32>("color");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("white, defaults")
        << 0x00FFFFFF << false
        << QByteArray("AlwaysOnTop=False\r\nAutoSave=True\r\n1500\r\n1200\r\n7500\r\n4500\r\n 16777215 \r\n"
                      "MinimizeToTray=True\r\n");
    QTest::newRow("red, on top")
        << 255 << true
        << QByteArray("AlwaysOnTop=True\r\nAutoSave=True\r\n1500\r\n1200\r\n7500\r\n4500\r\n 255 \r\n"
                      "MinimizeToTray=True\r\n");
    QTest::newRow("negative colour")
        << -1 << false
        << QByteArray("AlwaysOnTop=False\r\nAutoSave=True\r\n1500\r\n1200\r\n7500\r\n4500\r\n-1 \r\n"
                      "MinimizeToTray=True\r\n");
}

void TestStartup::settingsWritten()
{
    QFETCH(qint32, color);
    QFETCH(bool, onTop);
    QFETCH(QByteArray, expected);
    FormFixture fixture;
    QByteArray settings = typicalSettings;
    // Only the first line differs between the rows, so the written file shows whether the flag was
    // echoed back.
    if (onTop)
        settings.replace("AlwaysOnTop=False", "AlwaysOnTop=True");
    fixture.writeFile("Penmarl!.ini", settings);
    Form1 &form = fixture.create();
    // The colour changes after start-up and is written on close in the padded printed form, so -1
    // appears as "-1 " with no leading blank.
    form.RichTextBox1->setBackColor(color);
    // Changing the background colour does not count as changing the notes: nothing is asked, and
    // the notes file stays byte for byte the same.
    const QByteArray notes = fixture.readFile("Penmarl!.rtf");
    QVERIFY(form.close());
    QCOMPARE(fixture.readFile("Penmarl!.ini"), expected);
    QCOMPARE(fixture.readFile("Penmarl!.rtf"), notes);
    QVERIFY(fixture.messageBox.asked.isEmpty());
}

void TestStartup::close_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("notesSaved");
    // Yes saves the notes and closes, no closes without saving, and cancel keeps the window open
    // with nothing saved.
    QTest::newRow("yes") << 6 << true << true;
    QTest::newRow("no") << 7 << true << false;
    QTest::newRow("cancel") << 2 << false << false;
}

void TestStartup::close()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, notesSaved);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    // Typing marks the notes as changed, which is what makes close() ask.
    QTest::keyClicks(form.RichTextBox1, "changed");
    // The scripted box returns this queued answer to the single question close() asks.
    fixture.messageBox.answers.enqueue(answer);

    QCOMPARE(form.close(), closed);
    QCOMPARE(fixture.messageBox.asked.size(), 1);
    QCOMPARE(fixture.messageBox.asked[0].text, QStringLiteral("Your notes have changed, save them?"));
    QCOMPARE(fixture.messageBox.asked[0].title, QStringLiteral("Penmarl!"));
    QCOMPARE(fixture.messageBox.asked[0].style, 35);
    QCOMPARE(fixture.readFile("Penmarl!.rtf").contains("changed"), notesSaved);
    // The settings file is written only when the close goes through; after cancel the folder has
    // none.
    QCOMPARE(QFileInfo::exists(fixture.path("Penmarl!.ini")), closed);
    // After cancel the notes stay marked as changed and the confirmation answer is left empty.
    QCOMPARE(form.notesChanged(), !closed);
    QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("changed"));
    if (!closed) {
        QCOMPARE(form.confirmationAnswer(), QString());
        QVERIFY(form.isVisible());
    }
}

void TestStartup::endedByTheSystem_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("inTray");
    QTest::newRow("changed notes") << true << false;
    QTest::newRow("unchanged notes") << false << false;
    QTest::newRow("changed notes, in the tray") << true << true;
}

// A shutdown that waits for no answer: nothing is asked, changed notes are saved, the settings
// written and the tray icon removed.
void TestStartup::endedByTheSystem()
{
    QFETCH(bool, changed);
    QFETCH(bool, inTray);
    FormFixture fixture;
    Form1 &form = fixture.create();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QByteArray notesBefore = fixture.readFile("Penmarl!.rtf");
    if (changed)
        QTest::keyClicks(form.RichTextBox1, "last words");
    if (inTray) {
        // With minimize-to-tray on by default, this state code puts the icon in the tray;
        // QTRY_VERIFY polls because the icon appears only once events have been processed.
        form.setWindowStateCode(1);
        QTRY_VERIFY(fixture.tray.present);
    }

    form.endAsTheSystemAsks();
    QVERIFY(fixture.messageBox.asked.isEmpty());
    QVERIFY(!form.notesChanged());
    if (changed)
        QVERIFY(fixture.readFile("Penmarl!.rtf").contains("last words"));
    else
        QCOMPARE(fixture.readFile("Penmarl!.rtf"), notesBefore);
    QVERIFY(QFileInfo::exists(fixture.path("Penmarl!.ini")));
    QVERIFY(!fixture.tray.present);
    // Ending also stops the autosave timer.
    QVERIFY(!form.Timer1->isActive());
}

void TestStartup::unreadableNotes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain text") << QByteArray("just some words") << "just some words";
    // An empty existing file counts as unreadable, unlike a missing one, which is created.
    QTest::newRow("empty file") << QByteArray() << "";
    // A truncated RTF file shows the text that could be recovered from it.
    QTest::newRow("truncated") << QByteArray("{\\rtf1\\ansi half a no") << "half a no";
}

void TestStartup::unreadableNotes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    FormFixture fixture;
    fixture.writeFile("Penmarl!.rtf", bytes);
    Form1 &form = fixture.create();
    QCOMPARE(form.RichTextBox1->Text(), text);
    // The unreadable file is never overwritten: it keeps its bytes, and exactly one copy with the
    // same bytes is made under a name matching Penmarl! (copy *).rtf.
    QCOMPARE(fixture.readFile("Penmarl!.rtf"), bytes);
    const QStringList copies = QDir(fixture.dir.path()).entryList({"Penmarl! (copy *).rtf"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(fixture.readFile(copies[0]), bytes);
    QCOMPARE(fixture.messageBox.asked.size(), 1);
    // The single message includes the copy's file name.
    QVERIFY(fixture.messageBox.asked[0].text.contains(copies[0]));
    // Loading unreadable notes does not mark them as changed.
    QVERIFY(!form.notesChanged());
}

void TestStartup::folderInPlaceOfNotesIsLeftAlone()
{
    FormFixture fixture;
    // A folder under the notes file's name is neither replaced nor removed, and the notes start
    // empty.
    QVERIFY(QDir(fixture.dir.path()).mkdir("Penmarl!.rtf"));
    Form1 &form = fixture.create();
    QVERIFY(QFileInfo(fixture.path("Penmarl!.rtf")).isDir());
    QCOMPARE(form.RichTextBox1->Text(), QString());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
