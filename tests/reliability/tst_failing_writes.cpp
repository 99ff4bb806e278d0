// Writes that fail part way, for want of room, permission or because a folder is in the way:
// Save, autosave, the close question and the settings writer say so, keep the text and the
// marker, leave the old files whole, and the program goes on. This test runs unprivileged
// (as root it is run through tests/run-unprivileged.sh), since root ignores permissions.
#include "platform/rich_text_box.h"
#include "tests/support/form_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class TestFailingWrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failures_data();
    void failures();
    void guardLiftedByACompleteRead();
};

namespace {

enum class Fault { NoRoom, NoPermission, FolderInTheWay };

// Limits the size of any file this process writes; past it a write fails instead of the
// process being stopped.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

} // namespace

void TestFailingWrites::initTestCase()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestFailingWrites::failures_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("how");
    for (const char *how : {"save", "autosave", "close yes", "settings"}) {
        QTest::newRow(qPrintable(QStringLiteral("no room, %1").arg(QLatin1String(how)))) << int(Fault::NoRoom) << how;
        QTest::newRow(qPrintable(QStringLiteral("no permission, %1").arg(QLatin1String(how))))
            << int(Fault::NoPermission) << how;
    }
    QTest::newRow("folder in the way, save") << int(Fault::FolderInTheWay) << "save";
    QTest::newRow("folder in the way, settings") << int(Fault::FolderInTheWay) << "settings";
}

void TestFailingWrites::failures()
{
    QFETCH(int, fault);
    QFETCH(QString, how);
    if (fault == int(Fault::NoPermission) && geteuid() == 0)
        QSKIP("root ignores permissions; run through tests/run-unprivileged.sh");

    FormFixture fixture;
    const QByteArray oldNotes = "{\\rtf1\\ansi old notes}\r\n";
    const QByteArray oldSettings = "AlwaysOnTop=False\r\nAutoSave=True\r\n1500\r\n1200\r\n7500\r\n4500\r\n"
                                   " 255 \r\nMinimizeToTray=True\r\n";
    fixture.writeFile("Penmarl!.rtf", oldNotes);
    fixture.writeFile("Penmarl!.ini", oldSettings);
    Form1 &form = fixture.create();
    form.show();
    form.RichTextBox1->setSelStart(form.RichTextBox1->TextLength());
    QTest::keyClicks(form.RichTextBox1, QString(" new words").repeated(20));
    const QString text = form.RichTextBox1->Text();
    QVERIFY(form.notesChanged());

    const bool settingsCase = how == QLatin1String("settings");
    const QString target = fixture.path(settingsCase ? "Penmarl!.ini" : "Penmarl!.rtf");
    std::unique_ptr<FileSizeLimit> limit;
    switch (Fault(fault)) {
    case Fault::NoRoom:
        limit = std::make_unique<FileSizeLimit>(64);
        break;
    case Fault::NoPermission:
        QVERIFY(QFile::setPermissions(fixture.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Fault::FolderInTheWay:
        QVERIFY(QFile::rename(target, target + ".moved"));
        QVERIFY(QDir().mkdir(target));
        break;
    }

    if (how == QLatin1String("save")) {
        form.SaveMNU_Click();
    } else if (how == QLatin1String("autosave")) {
        for (int tick = 0; tick < 3; ++tick)
            form.Timer1_Timer();
    } else if (how == QLatin1String("close yes")) {
        fixture.messageBox.answers.enqueue(6);
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
    } else {
        form.clearModifiedMarker();
        QVERIFY(!form.writeSettings());
    }
    limit.reset();
    QFile::setPermissions(fixture.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Reported, text and marker kept, old files whole.
    QVERIFY(!fixture.messageBox.asked.isEmpty());
    QVERIFY(fixture.messageBox.asked.last().text.contains(QLatin1String("could not be saved")));
    QCOMPARE(form.RichTextBox1->Text(), text);
    QCOMPARE(form.notesChanged(), !settingsCase);
    if (fault != int(Fault::FolderInTheWay)) {
        QCOMPARE(fixture.readFile("Penmarl!.rtf"), oldNotes);
        QCOMPARE(fixture.readFile("Penmarl!.ini"), oldSettings);
    }
    QCOMPARE(QDir(fixture.dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             fault == int(Fault::FolderInTheWay) ? 2 : 2);

    // Once the fault is gone, the next save works.
    if (fault == int(Fault::FolderInTheWay)) {
        QVERIFY(QDir().rmdir(target));
        QVERIFY(QFile::rename(target + ".moved", target));
    }
    if (!settingsCase) {
        form.SaveMNU_Click();
        QVERIFY(!form.notesChanged());
        QVERIFY(fixture.readFile("Penmarl!.rtf").contains("new words"));
    } else {
        QVERIFY(form.writeSettings());
    }
}

// A damaged notes file that could not even be copied aside is not written over; once it has been
// mended and read whole by Revert, Save writes again.
void TestFailingWrites::guardLiftedByACompleteRead()
{
    FormFixture fixture;
    const QByteArray damaged = "{\\rtf1\\ansi " + QByteArray("damaged notes ").repeated(200);
    fixture.writeFile("Penmarl!.rtf", damaged);
    {
        // No room for the copy that would keep the damaged file.
        const FileSizeLimit limit(1024);
        fixture.create();
    }
    Form1 &form = *fixture.form;
    form.show();
    QCOMPARE(fixture.messageBox.asked.size(), 1);
    QVERIFY(fixture.messageBox.asked[0].text.contains(QLatin1String("will not be written over")));
    form.SaveMNU_Click();
    QCOMPARE(fixture.readFile("Penmarl!.rtf"), damaged);

    fixture.writeFile("Penmarl!.rtf", "{\\rtf1\\ansi mended notes}\r\n");
    fixture.messageBox.answers.enqueue(6);
    form.RevertMNU_Click();
    QCOMPARE(form.RichTextBox1->Text(), QStringLiteral("mended notes"));
    QTest::keyClicks(form.RichTextBox1, " and more");
    QVERIFY(form.notesChanged());
    form.SaveMNU_Click();
    QVERIFY(!form.notesChanged());
    QVERIFY(fixture.readFile("Penmarl!.rtf").contains("mended notes and more"));
}

QTEST_MAIN(TestFailingWrites)
#include "tst_failing_writes.moc"
