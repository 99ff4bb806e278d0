// What an interrupted save leaves beside the notes and the settings is removed at start-up by the
// copy that holds the running copy's lock, and nothing that merely looks like it.
#include "app/leftovers.h"
#include "platform/rich_text_box.h"
#include "platform/running_copy.h"
#include "tests/support/form_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

// Each slot builds its own temporary folder, so no case sees another's files; only the last two go
// through a main window and a running copy.
class TestSaveLeftovers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void onlyLeftoversGo_data();
    void onlyLeftoversGo();
    void linkedFileOutsideIsKept();
    void qtNamesItsNewFileThisWay();
    void startupRemovesLeftovers();
    void secondCopyLeavesThemAlone();
};

namespace {

// The two paths handed to removeSaveLeftovers; the rows of onlyLeftoversGo_data show that a
// leftover is one of these exact names, a dot, then exactly six ASCII letters in either case.
const QString Notes = QStringLiteral("Penmarl!.rtf");
const QString Settings = QStringLiteral("Penmarl!.ini");
// A small RTF document whose text the rich text box shows as "kept note", which
// startupRemovesLeftovers uses to prove the notes file itself was loaded and not removed.
const QByteArray Note = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 kept note\\par}";

// True only when the file opened and every byte went out, so a short write fails the QVERIFY
// around it instead of leaving a half-made fixture.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What onlyLeftoversGo puts under the tested name: a plain file, a folder holding a file, or a
// symbolic link to the notes file.
enum Kind { RegularFile, Folder, LinkToFile };

} // namespace

// Registered so Kind can be a QTest data column.
Q_DECLARE_METATYPE(Kind)

void TestSaveLeftovers::initTestCase()
{
    // Test mode points QStandardPaths at test locations, keeping these cases away from the user's
    // real folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSaveLeftovers::onlyLeftoversGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("removed");

    // Six letters after the exact name and a dot are a leftover, for the notes and the settings
    // file alike.
    QTest::newRow("notes leftover") << Notes + ".AbCdEf" << RegularFile << true;
    QTest::newRow("settings leftover") << Settings + ".zzZZzz" << RegularFile << true;
    // Each row from here breaks one part of the pattern and must survive: the letter count, digits
    // or non-ASCII letters, the base name's case, text before or after, the dot itself, or another
    // base name.
    QTest::newRow("five letters") << Notes + ".AbCdE" << RegularFile << false;
    QTest::newRow("seven letters") << Notes + ".AbCdEfG" << RegularFile << false;
    QTest::newRow("digits") << Notes + ".AbC123" << RegularFile << false;
    QTest::newRow("letters beyond ASCII") << Notes + QStringLiteral(".AbCdE\u00e9") << RegularFile << false;
    QTest::newRow("another case") << QStringLiteral("penmarl!.rtf.AbCdEf") << RegularFile << false;
    QTest::newRow("something before") << "x" + Notes + ".AbCdEf" << RegularFile << false;
    QTest::newRow("something after") << Notes + ".AbCdEf.bak" << RegularFile << false;
    QTest::newRow("no dot") << Notes + "AbCdEf" << RegularFile << false;
    QTest::newRow("dot taken as any character") << QStringLiteral("Penmarl!xrtf.AbCdEf") << RegularFile << false;
    QTest::newRow("another file's name") << QStringLiteral("Notes.rtf.AbCdEf") << RegularFile << false;
    QTest::newRow("copy set aside") << QStringLiteral("Penmarl! (copy 2026-01-02 030405).rtf") << RegularFile
                                    << false;
    // Only regular files are removed; a folder or a link under a leftover's name stays, and so do
    // the folder's contents.
    QTest::newRow("folder with a leftover's name") << Notes + ".AbCdEf" << Folder << false;
    QTest::newRow("link with a leftover's name") << Notes + ".AbCdEf" << LinkToFile << false;
}

void TestSaveLeftovers::onlyLeftoversGo()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // The notes and settings files always exist, so the folder holds two entries plus the tested
    // one.
    QVERIFY(put(folder.filePath(Notes), Note));
    QVERIFY(put(folder.filePath(Settings), "AlwaysOnTop=False\r\n"));
    const QString path = folder.filePath(name);
    if (kind == Folder) {
        QVERIFY(folder.mkdir(name));
        QVERIFY(put(QDir(path).filePath(QStringLiteral("inside")), "inside"));
    } else if (kind == LinkToFile) {
        QVERIFY(QFile::link(folder.filePath(Notes), path));
    } else {
        QVERIFY(put(path, "half a save"));
    }

    // Only the notes and settings paths are passed; the function looks beside them and returns the
    // full path of each entry it removed.
    const QStringList gone = removeSaveLeftovers({folder.filePath(Notes), folder.filePath(Settings)});

    QCOMPARE(gone, removed ? QStringList{path} : QStringList());
    // QFileInfo::exists follows a link to its target, so isSymLink is added to count a link as
    // present in its own right.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    // Hidden and system entries are counted too, so any stray file left by the removal would show:
    // two entries when removed, three when kept.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
             removed ? 2 : 3);
    // The notes file must come through byte for byte, also when the tested entry was a link to it.
    QFile notes(folder.filePath(Notes));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), Note);
    if (kind == Folder)
        QVERIFY(QFileInfo::exists(QDir(path).filePath(QStringLiteral("inside"))));
}

// A link in the data folder named like a leftover but leading elsewhere: neither goes.
void TestSaveLeftovers::linkedFileOutsideIsKept()
{
    QTemporaryDir data, elsewhere;
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("precious.rtf"));
    QVERIFY(put(target, Note));
    const QString link = QDir(data.path()).filePath(Notes + ".AbCdEf");
    QVERIFY(QFile::link(target, link));

    // Nothing is reported, so the link is neither followed to its target nor removed itself.
    QVERIFY(removeSaveLeftovers({QDir(data.path()).filePath(Notes)}).isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(target).isFile());
}

// The pattern follows Qt's own naming: QSaveFile names its new file as QTemporaryFile does with
// the file's path as the template, so files named that way by this Qt are all recognised.
void TestSaveLeftovers::qtNamesItsNewFileThisWay()
{
    QTemporaryDir dir;
    const QString notes = QDir(dir.path()).filePath(Notes);
    QVERIFY(put(notes, Note));
    QStringList made;
    // Twenty files give many random suffixes; auto-removal is turned off so each stays on disk
    // after the object goes.
    for (int i = 0; i < 20; ++i) {
        // Given a path with no placeholder, QTemporaryFile appends a dot and six random characters
        // to it.
        QTemporaryFile file(notes);
        file.setAutoRemove(false);
        QVERIFY(file.open());
        made << file.fileName(); // gives the file its name on disk, as a save's rename would
    }

    // Both lists are sorted so the folder's read order does not matter.
    QStringList gone = removeSaveLeftovers({notes});
    gone.sort();
    made.sort();
    QCOMPARE(gone, made);
    // Every made file is gone and only the notes file remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{Notes});
}

namespace {

// Starts a main window over the fixture's folder with this running copy, as the program does.
bool start(FormFixture &fixture, RunningCopyService &runningCopy)
{
    // The services are held by address, so the fixture and the running copy must outlive the
    // window; the last slot takes the running copy that FormFixture::create leaves null.
    const Services services{&fixture.messageBox, &fixture.dialogs, &fixture.clipboard, &fixture.shell,
                            &fixture.tray,       &fixture.screen,  &fixture.clock,     &runningCopy};
    fixture.form = std::make_unique<Form1>(services, fixture.dir.path());
    // Form_Load's result is passed back; secondCopyLeavesThemAlone expects false when another copy
    // holds the folder.
    return fixture.form->Form_Load();
}

} // namespace

void TestSaveLeftovers::startupRemovesLeftovers()
{
    FormFixture fixture;
    fixture.writeFile(Notes, Note);
    fixture.writeFile(Notes + ".QwErTy", "{\\rtf1 half");
    fixture.writeFile(Settings + ".AsDfGh", "AlwaysOnTop=Tr");
    // A .bak suffix is not six letters after a dot, so the user's file must survive start-up.
    fixture.writeFile(Notes + ".bak", "the user's own");
    // No other copy holds this folder, so this one can claim it and start-up clears the leftovers.
    LocalRunningCopy runningCopy(fixture.dir.path());

    QVERIFY(start(fixture, runningCopy));

    QVERIFY(!QFileInfo::exists(fixture.path(Notes + ".QwErTy")));
    QVERIFY(!QFileInfo::exists(fixture.path(Settings + ".AsDfGh")));
    QCOMPARE(fixture.readFile(Notes + ".bak"), QByteArray("the user's own"));
    QCOMPARE(fixture.form->RichTextBox1->Text(), QStringLiteral("kept note"));
    // No message box was raised, so removing and loading went quietly.
    QVERIFY(fixture.messageBox.asked.isEmpty());
}

// Another copy holds the folder and may be in the middle of a save: its new file stays.
void TestSaveLeftovers::secondCopyLeavesThemAlone()
{
    FormFixture fixture;
    fixture.writeFile(Notes, Note);
    fixture.writeFile(Notes + ".QwErTy", "{\\rtf1 being written");
    LocalRunningCopy running(fixture.dir.path());
    // The first copy claims the folder, so the second cannot.
    QVERIFY(running.claimOrActivate());
    LocalRunningCopy second(fixture.dir.path());

    // Start-up fails for the second copy, and the file being written must be left exactly as it
    // was.
    QVERIFY(!start(fixture, second));

    QCOMPARE(fixture.readFile(Notes + ".QwErTy"), QByteArray("{\\rtf1 being written"));
}

QTEST_MAIN(TestSaveLeftovers)
#include "tst_save_leftovers.moc"
