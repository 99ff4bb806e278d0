/*
 * Builds a set of sample documents, writes each as RTF through rtf::write and checks what other
 * programs read back from those files: LibreOffice's plain-text export, pandoc's plain output, and
 * the rtf2text tool from the build. Each sample is rebuilt from its build function whenever it is
 * needed, and plainText turns it into the text those programs should produce. LibreOffice converts
 * all samples in one batch on the first libreOffice row and keeps the results in m_officeText,
 * which the later rows only read. pandoc runs once per row, and rtf2text runs once per row of its
 * own argument table. Each test skips when its program cannot be found.
 */
#include "platform/rtf/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Build = std::function<void(QTextCursor &)>;

// A document written by our writer and what another program should read in it.
struct Sample
{
    // Used as the data-row tag in both the LibreOffice and the pandoc tests.
    const char *name;
    // Fills an empty document through a cursor at its start; it runs again each time a test needs
    // the document, so no check shares a document with another.
    Build build;
    // The text must come back exactly; otherwise its words must turn up, in order, among
    // whatever the other program adds of its own (bullets, numbers, marks for formats).
    bool exact;
    // Characters outside the BMP, which pandoc reads as two halves of nothing.
    bool astral;
};

// The first text goes into the block the cursor is already in and each further one into a new
// block, so a list set on the current block carries over to every item; an empty list inserts
// nothing.
void paragraphs(QTextCursor &c, const QStringList &texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(texts.at(i));
    }
}

// Gives one block of 3690 characters: 400 words word0 to word399, each followed by a space (10×6 +
// 90×7 + 300×8 = 3090), and then a 600-character run with no space in it.
QString longParagraph()
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text + QString(600, u'x');
}

void formatted(QTextCursor &c)
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("bold "), f);
    f = {};
    f.setFontItalic(true);
    f.setForeground(QColor(200, 0, 0));
    f.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("red on yellow "), f);
    f = {};
    f.setFontFamilies({QStringLiteral("Courier New")});
    f.setFontPointSize(18);
    f.setFontUnderline(true);
    f.setFontStrikeOut(true);
    c.insertText(QStringLiteral("big courier"), f);
    // The empty QTextCharFormat keeps the underlined, struck-out 18-point Courier run from
    // carrying into the bullets.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.createList(bullets);
    paragraphs(c, {QStringLiteral("first bullet"), QStringLiteral("second bullet")});
    // A fresh QTextBlockFormat has no list, so the new block leaves the bullet list and createList
    // starts a separate decimal list instead of adding numbers to the bullets.
    c.insertBlock(QTextBlockFormat());
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    c.createList(numbers);
    paragraphs(c, {QStringLiteral("first number"), QStringLiteral("second number")});
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The centred block also gets a format without a list, so it is not a third numbered item.
    c.insertBlock(centred);
    c.insertText(QStringLiteral("centred"));
}

void picture(QTextCursor &c)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The image is registered on the document under the name green, and the QTextImageFormat below
    // refers to it by that name; the writer can reach the pixels only through this resource.
    c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("green")), image);
    QTextImageFormat f;
    f.setName(QStringLiteral("green"));
    c.insertText(QStringLiteral("before "));
    c.insertImage(f);
    c.insertText(QStringLiteral(" after"));
}

const QList<Sample> &samples()
{
    // Built once and kept for the whole run, so a sample index names the same document in every
    // data row and in the sampleN.rtf file names.
    static const QList<Sample> all = {
        {"prose", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("The first paragraph."), longParagraph(), QString(),
                            QStringLiteral("After an empty one.")});
         }, true, false},
        {"escapes", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("back\\slash {braces} \\par {\\b not bold}")});
         }, true, false},
        {"code page 1252", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("caf\u00e9 \u00fcber \u20ac5 \u201cquoted\u201d \u2018single\u2019 \u2013 \u2014 \u2026 \u00ff")});
         }, true, false},
        {"other scripts", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("\u03a9\u03bc\u03ad\u03b3\u03b1 \u041f\u0440\u0438\u0432\u0435\u0442 \u4e2d\u6587 \ud55c\uad6d\uc5b4 \u05e9\u05dc\u05d5\u05dd \ufb01n"),
                            QStringLiteral("\u03bbabc \u4e2d.")});
         }, true, false},
        {"outside the BMP", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("smile \U0001F600 clef \U0001D11E end")});
         }, true, true},
        {"tabs and line breaks", [](QTextCursor &c) {
             paragraphs(c, {QStringLiteral("a\tb\t1"), QStringLiteral("line\u2028break and no\u00a0break")});
         }, true, false},
        {"formats, bullets and numbers", formatted, false, false},
        {"picture", picture, false, false},
    };
    return all;
}

// Each call builds a new document, so a test that changes one cannot affect another.
std::unique_ptr<QTextDocument> makeDocument(const Sample &sample)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    sample.build(cursor);
    return doc;
}

// Paragraphs and line breaks as LF; a picture is nothing in plain text.
QString plainText(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(u'\n').replace(QChar::LineSeparator, u'\n').remove(QChar::ObjectReplacementCharacter);
}

// The first word of expected that does not turn up in actual after the words before it.
QString missingInOrder(const QString &expected, const QString &actual)
{
    // from moves past each match, so a word found earlier in actual cannot satisfy a later one.
    // Example: expected "a b" and actual "b x a" find a at 4, then search for b from 5 and return
    // "b". Words match as substrings, so "bold" is also found inside "boldly".
    qsizetype from = 0;
    for (const QString &word : expected.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype at = actual.indexOf(word, from);
        if (at < 0)
            return word;
        from = at + word.size();
    }
    return {};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Fails both when the file cannot be opened and when fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs program to its end; an empty result means it did not run.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments, QByteArray *errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Gives nothing when the program cannot start, runs longer than 600000 ms (ten minutes) or
    // crashes; a non-zero exit code still yields the output.
    if (!process.waitForStarted() || !process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // Standard error is stored only when the program ran to its end.
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

} // namespace

class TestRtfInterop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void libreOffice_data();
    void libreOffice();
    void pandoc_data();
    void pandoc();
    void rtf2text_data();
    void rtf2text();

private:
    void convertWithLibreOffice();

    // Empty when soffice is not found on the search path; libreOffice then skips every row.
    QString m_soffice;
    QString m_pandoc;
    // Null until the first libreOffice row runs. Once it is set, the conversion never runs again,
    // even if that run failed part way.
    std::unique_ptr<QTemporaryDir> m_officeDir;
    // What LibreOffice made of each sample, by index.
    QMap<int, QString> m_officeText;
    // soffice's standard error, shown as the failure message for any sample that has no output
    // file.
    QByteArray m_officeErrors;
};

void TestRtfInterop::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // findExecutable searches the system path.
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    m_pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
}

// LibreOffice takes seconds to start, so every sample goes through one run of it, with a
// profile of its own that no other LibreOffice is using.
void TestRtfInterop::convertWithLibreOffice()
{
    m_officeDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_officeDir->isValid());
    const QDir dir(m_officeDir->path());
    QStringList files;
    for (int i = 0; i < samples().size(); ++i) {
        const auto doc = makeDocument(samples().at(i));
        const QString path = dir.filePath(QStringLiteral("sample%1.rtf").arg(i));
        // The index goes into the file name, so out/sampleN.txt can be matched back to its sample.
        QVERIFY(writeFile(path, rtf::write(*doc) + "\r\n"));
        files << path;
    }
    // The -env:UserInstallation URL gives LibreOffice a fresh profile inside the temporary
    // directory; txt:Text asks for plain text, written to out/ under each input's base name.
    const QStringList arguments = QStringList{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
        QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out"))} + files;
    // A failed QVERIFY2 here returns only from this helper, but the failure is still recorded
    // against the current row.
    QVERIFY2(run(m_soffice, arguments, &m_officeErrors), "soffice did not run to its end");
    for (int i = 0; i < samples().size(); ++i) {
        QFile text(dir.filePath(QStringLiteral("out/sample%1.txt").arg(i)));
        // A sample that LibreOffice could not convert has no entry, and its row then fails with
        // m_officeErrors as the message.
        if (text.open(QIODevice::ReadOnly))
            m_officeText.insert(i, QString::fromUtf8(text.readAll()));
    }
}

void TestRtfInterop::libreOffice_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < samples().size(); ++i)
        QTest::newRow(samples().at(i).name) << i;
}

void TestRtfInterop::libreOffice()
{
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QFETCH(int, index);
    // Only the first data row to get here runs the batch conversion; the remaining rows read
    // m_officeText.
    if (!m_officeDir)
        convertWithLibreOffice();

    const Sample &sample = samples().at(index);
    QVERIFY2(m_officeText.contains(index), m_officeErrors.constData());
    QString actual = m_officeText.value(index);
    // LibreOffice's text may begin with a byte-order mark, use CRLF and end in one line end. Each
    // is undone so the result can equal plainText, which has none of them.
    if (actual.startsWith(QChar::ByteOrderMark))
        actual.remove(0, 1);
    actual.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (actual.endsWith(u'\n'))
        actual.chop(1);

    const auto doc = makeDocument(sample);
    const QString expected = plainText(*doc);
    // Samples with formats, lists or pictures pass if their words appear in order among the
    // bullets, numbers and marks LibreOffice adds.
    if (sample.exact)
        QCOMPARE(actual, expected);
    else
        QVERIFY2(missingInOrder(expected, actual).isEmpty(), qPrintable(actual));
}

void TestRtfInterop::pandoc_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < samples().size(); ++i) {
        // Samples flagged astral get no pandoc row at all.
        if (!samples().at(i).astral)
            QTest::newRow(samples().at(i).name) << i;
    }
}

// pandoc's plain text wraps and spaces things its own way: the words must match.
void TestRtfInterop::pandoc()
{
    if (m_pandoc.isEmpty())
        QSKIP("pandoc is not installed");
    QFETCH(int, index);
    const Sample &sample = samples().at(index);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sample.rtf"));
    const auto doc = makeDocument(sample);
    QVERIFY(writeFile(path, rtf::write(*doc) + "\r\n"));

    QByteArray errors;
    const auto output = run(m_pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                       QStringLiteral("plain"), QStringLiteral("--wrap=none"), path},
                            &errors);
    QVERIFY2(output, "pandoc did not run to its end");
    // simplified() collapses every run of white space, including pandoc's blank lines between
    // paragraphs, into one space, so the expected text is simplified the same way.
    const QString actual = QString::fromUtf8(*output).simplified();
    const QString expected = plainText(*doc).simplified();
    // In the loose branch, missingInOrder simplifies the expected text itself; pandoc's standard
    // error is appended to the failure message.
    if (sample.exact)
        QCOMPARE(actual, expected);
    else
        QVERIFY2(missingInOrder(plainText(*doc), actual).isEmpty(), qPrintable(actual + errors));
}

void TestRtfInterop::rtf2text_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file of the test
    QTest::addColumn<QByteArray>("input"); // null: the file does not exist
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output"); // how standard output ends
    QTest::addColumn<QString>("message"); // part of standard error

    const QStringList file{QStringLiteral("FILE")};
    const QStringList rewrite{QStringLiteral("--rewrite"), QStringLiteral("FILE")};
    const QByteArray small = "{\\rtf1\\ansi caf\\'e9 \\u955 ?\\par b\\line c\\tab d}";
    QTest::newRow("text") << file << small << 0 << QByteArray("caf\xc3\xa9 \xce\xbb\nb\nc\td\n") << QString();
    // --rewrite prints RTF, not text; only its tail, the paragraph mark and, after a CRLF, the
    // closing brace, is checked.
    QTest::newRow("rewrite") << rewrite << QByteArray("{\\rtf1\\ansi Hello\\par}") << 0
                             << QByteArray(" Hello\\par\r\n}") << QString();
    QTest::newRow("not RTF") << file << QByteArray("plain words\n") << 1 << QByteArray()
                             << QStringLiteral("not an RTF file");
    // A null input is never written, so the tool is given a path that does not exist.
    QTest::newRow("missing file") << file << QByteArray() << 1 << QByteArray() << QStringLiteral("cannot read");
    // Wrong arguments are expected to give exit code 2 with usage on standard error; unusable
    // input gives 1, and success 0.
    QTest::newRow("no file named") << QStringList{QStringLiteral("--rewrite")} << small << 2 << QByteArray()
                                   << QStringLiteral("usage");
    // Both FILE entries become the same path, so two files are named.
    QTest::newRow("two files") << file + file << small << 2 << QByteArray() << QStringLiteral("usage");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} + file << small << 2 << QByteArray()
                                    << QStringLiteral("usage");
}

// The tool as a user runs it, from the build.
void TestRtfInterop::rtf2text()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QString, message);

    // With PENMARL_BINARY_DIR unset the path becomes /tools/rtf2text, and the row is skipped if
    // nothing is there.
    const QString tool = qEnvironmentVariable("PENMARL_BINARY_DIR") + QStringLiteral("/tools/rtf2text");
    if (!QFile::exists(tool))
        QSKIP("rtf2text is not built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.rtf"));
    if (!input.isNull())
        QVERIFY(writeFile(path, input));
    // replaceInStrings replaces FILE inside every argument, including both entries of the two-file
    // row.
    arguments.replaceInStrings(QStringLiteral("FILE"), path);

    QProcess process;
    process.start(tool, arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray out = process.readAllStandardOutput();
    // On success only the end of standard output is compared; on any failing exit nothing may have
    // been written there.
    if (exitCode == 0)
        QVERIFY2(out.endsWith(output), out.constData());
    else
        QVERIFY2(out.isEmpty(), out.constData());
    // An empty message is contained in every string, so the successful rows pass this check
    // whatever standard error holds.
    QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(message), qPrintable(message));
}

QTEST_MAIN(TestRtfInterop)
#include "tst_rtf_interop.moc"
