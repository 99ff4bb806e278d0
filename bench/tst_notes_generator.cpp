/*
 * Tests the notes generator. For several sizes it checks that the output is balanced RTF with the
 * expected header and closing, written only in 7-bit text and within 150 bytes below the requested
 * size. It checks that a seed fixes the bytes and that links come about one per 200 bytes. It
 * checks that each kind of content appears, that the RTF reader finds exactly the promised plain
 * text and a list, and that writeNotesFile writes the same bytes and fails for a missing folder.
 */
#include "bench/notes_generator.h"
#include "platform/rtf/rtf_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace {

constexpr char kHeaderStart[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
                                "Serif;}{\\f1\\fnil\\fcharset2 Symbol;}";

// -1 when a closing brace has no opening one, else how many groups are still open at the end.
int openGroupsAtEnd(const QByteArray &rtf)
{
    // A backslash skips the next byte, so \{ and \} leave the depth alone: "{a\}}" ends at 0.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == '\\')
            ++i;
        else if (rtf.at(i) == '{')
            ++depth;
        else if (rtf.at(i) == '}' && --depth < 0)
            return -1;
    }
    return depth;
}

bool isSevenBitText(const QByteArray &rtf)
{
    // Any byte from 0x80 up fails the range whether char is signed or not, so passing means every
    // non-ASCII character was escaped.
    return std::all_of(rtf.begin(), rtf.end(),
                       [](char c) { return c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F); });
}

QString withoutTrailingBreaks(QString text)
{
    // Both sides are trimmed, so the comparison ignores how many line breaks each ends with.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

class TestNotesGenerator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void shapeAndSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("smaller than the header") << qint64(10);
        QTest::newRow("one kilobyte") << qint64(1000);
        QTest::newRow("odd size") << qint64(77777);
        QTest::newRow("one megabyte") << qint64(1'000'000);
    }
    void shapeAndSize()
    {
        QFETCH(qint64, size);
        const QByteArray rtf = bench::generateNotes(size).rtf;
        QVERIFY(rtf.startsWith(kHeaderStart));
        QVERIFY(rtf.contains("\\viewkind4\\uc1\\pard\\f0\\fs17 "));
        QVERIFY(rtf.endsWith("}\r\n"));
        QCOMPARE(openGroupsAtEnd(rtf), 0);
        QVERIFY(isSevenBitText(rtf));
        // The size bound applies only from 1000 bytes, since the 10-byte case still gets the whole
        // header and closing brace.
        if (size >= 1000) {
            QVERIFY2(rtf.size() <= size && rtf.size() > size - 150, QByteArray::number(rtf.size()));
        }
    }

    void sameSeedSameBytes()
    {
        const bench::GeneratedNotes first = bench::generateNotes(200'000);
        const bench::GeneratedNotes second = bench::generateNotes(200'000);
        QCOMPARE(first.rtf, second.rtf);
        QCOMPARE(first.plainText, second.plainText);
        // A seed one higher must give other bytes, which shows the seed reaches the output.
        QVERIFY(bench::generateNotes(200'000, bench::kDefaultNotesSeed + 1).rtf != first.rtf);
    }

    void oneLinkPerTwoHundredBytes()
    {
        const bench::GeneratedNotes notes = bench::generateNotes(10'000'000);
        // 10,000,000 bytes at about one link per 200 give some 50,000, allowed within 5% either
        // way.
        QCOMPARE(notes.rtf.count("\\cf1\\ul "), notes.links);
        QVERIFY2(notes.links > 47'500 && notes.links < 52'500, QByteArray::number(notes.links));
    }

    // What a notes file of the rich edit control holds, each kind in a file of 100 kB.
    void holds_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("inText");
        // Patterns are regular expressions inside C++ strings, so one backslash in the RTF is four
        // here. Rows with inText false search the RTF read as Latin-1; rows with true search
        // plainText.
        const auto link = [](const char *re) { return QStringLiteral("\\\\cf1\\\\ul %1").arg(QLatin1String(re)); };
        QTest::newRow("http link") << link("http://www\\.\\w+\\.\\w+/") << false;
        QTest::newRow("https link") << link("https://") << false;
        QTest::newRow("www link") << link("www\\.") << false;
        QTest::newRow("ftp link") << link("ftp://") << false;
        QTest::newRow("mailto link") << link("mailto:\\w+@") << false;
        QTest::newRow("irc link") << link("irc://") << false;
        QTest::newRow("aim link") << link("aim:") << false;
        QTest::newRow("palace link") << link("palace://") << false;
        QTest::newRow("mail address link") << link("\\w+\\.\\w+@\\w+\\.") << false;
        QTest::newRow("link ends its colour and underline") << QStringLiteral("\\\\cf0\\\\ulnone ") << false;
        QTest::newRow("bullet paragraph")
            << QStringLiteral("\\\\pard\\{\\\\pntext\\\\f1\\\\'B7\\\\tab\\}\\{\\\\\\*\\\\pn\\\\pnlvlblt\\\\pnf1"
                              "\\\\pnindent0\\{\\\\pntxtb\\\\'B7\\}\\}\\\\fi-200\\\\li200 ")
            << false;
        // After a paragraph mark, the next bullet's marker group is followed directly by a word
        // character, with no space, because raw leaves no delimiter pending.
        QTest::newRow("next bullet") << QStringLiteral("\\\\par\\r\\n\\{\\\\pntext\\\\f1\\\\'B7\\\\tab\\}\\w") << false;
        QTest::newRow("bold run") << QStringLiteral("\\\\b \\w+\\\\b0 ") << false;
        QTest::newRow("italic run") << QStringLiteral("\\\\i \\w+\\\\i0 ") << false;
        QTest::newRow("code page escape") << QStringLiteral("\\\\'e9") << false;
        QTest::newRow("code page punctuation") << QStringLiteral("\\\\'92") << false;
        QTest::newRow("greek") << QStringLiteral("\\\\u945\\?") << false;
        QTest::newRow("cjk above 0x7fff") << QStringLiteral("\\\\u-\\d+\\?") << false;
        QTest::newRow("accented text") << QStringLiteral("café|Straße|Müller") << true;
        QTest::newRow("cjk text") << QStringLiteral("東京|日本語") << true;
        QTest::newRow("tab in text") << QStringLiteral(":\\t\\d") << true;
    }
    void holds()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, inText);
        const bench::GeneratedNotes notes = bench::generateNotes(100'000);
        const QString haystack = inText ? notes.plainText : QString::fromLatin1(notes.rtf);
        QVERIFY2(QRegularExpression(pattern).match(haystack).hasMatch(), qPrintable(pattern));
    }

    // The text the generator promises is the text our reader finds, so the benchmark's
    // check of the reader means something.
    void readerFindsTheText()
    {
        const bench::GeneratedNotes notes = bench::generateNotes(100'000);
        QTextDocument doc;
        const rtf::ReadReport report = rtf::read(notes.rtf, &doc);
        QVERIFY(report.isRtf);
        QVERIFY(report.wellFormed);
        // An empty lost list means the reader reports nothing dropped from this file.
        QCOMPARE(report.lost, QStringList());
        QCOMPARE(withoutTrailingBreaks(doc.toPlainText()), withoutTrailingBreaks(notes.plainText));
        bool sawList = false;
        // The loop stops at the first block that belongs to a list, which shows the bullet
        // paragraphs became a QTextList.
        for (QTextBlock block = doc.begin(); block.isValid() && !sawList; block = block.next())
            sawList = block.textList() != nullptr;
        QVERIFY(sawList);
    }

    void writesFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        const QString path = dir.filePath(QStringLiteral("notes.rtf"));
        QVERIFY(bench::writeNotesFile(path, 5000, &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bench::generateNotes(5000).rtf);
        // QSaveFile does not create the missing subfolder, so this write fails and must set error.
        QVERIFY(!bench::writeNotesFile(dir.filePath(QStringLiteral("missing/notes.rtf")), 5000, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNotesGenerator)
#include "tst_notes_generator.moc"
