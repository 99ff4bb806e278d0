// Kills a program that saves again and again at random moments: after every kill the notes file
// reads as well-formed rich text holding one whole generation of the note, and the settings
// file has its eight lines.
#include "app/settings_file.h"
#include "platform/rtf/rtf_reader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <csignal>

class TestKilledWhileSaving : public QObject
{
    Q_OBJECT
private slots:
    void killAtRandom();
};

namespace {

// The generation a note holds, or -1 when it is not a whole generation.
int generationOf(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        if (lines[i] != QStringLiteral("line %1 %2").arg(n).arg(QString(n % 97, 'x')))
            return -1;
    }
    return int(lines.size());
}

} // namespace

void TestKilledWhileSaving::killAtRandom()
{
    const QString harness = QDir(QStringLiteral(PENMARL_HARNESS_DIR)).filePath(QStringLiteral("penmarl-save-harness"));
    QVERIFY2(QFile::exists(harness), qPrintable(harness));
    QTemporaryDir dir;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    int lastGeneration = 0;
    const int kills = qEnvironmentVariableIntValue("PENMARL_KILLS") > 0 ? qEnvironmentVariableIntValue("PENMARL_KILLS") : 500;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess process;
        process.start(harness, {dir.path()});
        QVERIFY(process.waitForStarted());
        // Let it get into its loop, then kill it somewhere inside a save.
        QVERIFY(process.waitForReadyRead(20000));
        QTest::qSleep(int(random.bounded(1, 15)));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));
        const QList<QByteArray> printed = process.readAllStandardOutput().split('\n');
        const int acknowledged = printed.size() >= 2 ? printed[printed.size() - 2].toInt() : lastGeneration;

        QFile notes(dir.filePath(QStringLiteral("Penmarl!.rtf")));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QTextDocument document;
        const rtf::ReadReport report = rtf::read(notes.readAll(), &document);
        QVERIFY2(report.isRtf && report.wellFormed, qPrintable(QStringLiteral("kill %1").arg(kill)));
        const int generation = generationOf(document.toPlainText());
        // Whole, and never older than what was acknowledged, nor more than one save newer.
        QVERIFY2(generation >= acknowledged && generation <= acknowledged + 1,
                 qPrintable(QStringLiteral("kill %1: generation %2 after %3").arg(kill).arg(generation).arg(acknowledged)));
        lastGeneration = generation;

        QFile settingsFile(dir.filePath(QStringLiteral("Penmarl!.ini")));
        if (settingsFile.exists()) {
            QVERIFY(settingsFile.open(QIODevice::ReadOnly));
            const QByteArray bytes = settingsFile.readAll();
            QCOMPARE(bytes.count("\r\n"), 8);
            QCOMPARE(settings::splitLines(bytes).size(), 8);
        }
    }
}

QTEST_GUILESS_MAIN(TestKilledWhileSaving)
#include "tst_killed_while_saving.moc"
