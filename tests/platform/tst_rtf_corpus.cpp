// Every RTF file of the shared corpus, read as the notes file would be. Where the corpus holds
// another converter's HTML of a file, the visible text and its paragraph breaks must agree.
#include "platform/rtf/rtf_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The corpus root comes from a macro defined at build time; every file path in these tests is
// relative to it.
QString corpusDir() { return QStringLiteral(PENMARL_CORPUS_DIR); }

// An unreadable file gives an empty array, the same as an empty file; readsWithoutFault checks for
// that, textMatchesHtml does not.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Lines of text with white space collapsed, empty lines left out: the two sides draw empty
// paragraphs and white space differently, the words and breaks between them are what count.
QStringList normalisedLines(const QString &text)
{
    // With Unicode properties, \s matches Unicode spaces as well as ASCII ones, so every kind of
    // space collapses to one plain space.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList lines;
    // Each line is a copy, so it can be changed in place. For example, "  a \t b \n\n c" gives ["a
    // b", "c"].
    for (QString line : text.split(u'\n')) {
        line.replace(space, QStringLiteral(" "));
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Paragraphs are joined with line breaks, one per block boundary, to match the breaks htmlText
// makes for block tags.
QString documentText(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    QString text = blocks.join(u'\n');
    // A line break inside a paragraph is stored as a line separator; it becomes a plain break so
    // it matches a <br> on the HTML side.
    text.replace(QChar::LineSeparator, u'\n');
    // The object replacement character stands in for an image or other object and has no visible
    // text.
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(0x00AD)); // a soft hyphen shows only where a line breaks
    return text;
}

// Copies the text between entity matches unchanged, then replaces each entity with its character.
// Numeric entities, the five XML names and nbsp are decoded; for example "&#x41;&#65;&copy;" gives
// "AA&copy;".
QString decodeEntities(const QString &html)
{
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(html).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        char32_t c = 0;
        if (name.startsWith(u"#x"))
            c = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(u'#'))
            c = name.mid(1).toUInt();
        else if (name == u"amp")
            c = '&';
        else if (name == u"lt")
            c = '<';
        else if (name == u"gt")
            c = '>';
        else if (name == u"quot")
            c = '"';
        else if (name == u"apos")
            c = '\'';
        else if (name == u"nbsp")
            c = 0xA0;
        // A zero means an unknown name or a number that did not parse, so the entity is kept as it
        // was written.
        if (c)
            out += QString::fromUcs4(&c, 1);
        else
            out += m.captured(0);
        // The next copy of plain text starts after this match.
        last = m.capturedEnd();
    }
    // Copies the text after the last entity, or all of it when there is no entity.
    out += QStringView(html).mid(last);
    return out;
}

// The text a browser shows for the HTML, with a line break for every paragraph, line break,
// list item, heading and table row.
QString htmlText(QString html)
{
    // The backreference makes the closing tag match the opening one, and the lazy .*? stops at the
    // first such closing tag.
    static const QRegularExpression hidden(QStringLiteral("<(head|style|script)\\b.*?</\\1>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Both opening and closing block tags become breaks; the empty lines this leaves are dropped
    // later by normalisedLines.
    static const QRegularExpression breaks(QStringLiteral("<(br|/?p|/?li|/?tr|/?div|/?h[1-6]|/?ul|/?ol|/?table)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    // Cells become spaces, so the words of adjacent cells do not run together.
    static const QRegularExpression cells(QStringLiteral("</?t[dh]\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // The hidden elements go first so that style and script text is not left behind as words;
    // breaks and cells come before the general tag removal, which would otherwise strip those tags
    // without a break.
    html.remove(hidden);
    html.replace(breaks, QStringLiteral("\n"));
    html.replace(cells, QStringLiteral(" "));
    html.remove(tags);
    // Entities are decoded last, so an encoded "&lt;" in the text is not taken for the start of a
    // tag.
    return decodeEntities(html);
}

// Files where this reader and the other converter differ on purpose, and why.
const QHash<QString, QString> &knownDifferences()
{
    // Keys are paths relative to the corpus root, the same form that corpusFiles returns, so the
    // lookup in textMatchesHtml finds them.
    const auto files = [](const char *name) { return QStringLiteral("RtfPipe/RtfPipe.Tests/Files/") + QLatin1StringView(name); };
    static const QHash<QString, QString> differences {
        {files("Issue46.rtf"), u"a SYMBOL field with an empty result: the other converter draws the field's "
                                 "character, the reader shows the result as written"_qs},
        {files("Issue51.rtf"), u"the other converter draws \\tab as an empty spacer, so the words either "
                                 "side of a tab run together in its text"_qs},
        {files("Issue52.rtf"), u"HTML wrapped in RTF by a mail program: the other converter unwraps the "
                                 "HTML and breaks lines where its tags do; the reader shows the RTF"_qs},
        {files("Test01.rtf"), u"text in the Symbol font: the reader shows the Greek letters the font "
                                "draws, the other converter the letters of the codes"_qs},
        {files("rtf2xml/headers_footers.rtf"), u"page headers and footers are left out and reported as "
                                                 "lost; the other converter shows them"_qs},
        {files("rtf2xml/inline_mix.rtf"), u"footnotes are left out and reported as lost; the other "
                                            "converter shows them"_qs},
        {files("rtf2xml/japanese.rtf"), u"a line end between \\u and its fallback: the other converter "
                                          "counts it as a fallback character and shows a stray byte"_qs},
        {files("rtf2xml/list_in_table.rtf"), u"a table row cannot hold a list, so list items in cells "
                                               "keep their numbers as text"_qs},
        {files("rtf2xml/lists_with_breaks.rtf"), u"a table row cannot hold a list, so list items in cells "
                                                   "keep their numbers as text"_qs},
        {files("scratch.rtf"), u"the expected output is stale: it belongs to an older version of the "
                                 "file"_qs},
    };
    return differences;
}

QStringList corpusFiles()
{
    QStringList files;
    QDirIterator it(corpusDir(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(corpusDir()).relativeFilePath(it.next());
    // Sorting gives the data rows a stable order, since QDirIterator does not define one.
    files.sort();
    return files;
}

} // namespace

class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWithoutFault_data();
    void readsWithoutFault();
    void textMatchesHtml_data();
    void textMatchesHtml();
};

void TestRtfCorpus::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // With no files found, the data functions would add no rows and every test would pass without
    // checking anything.
    QVERIFY2(!corpusFiles().isEmpty(), qPrintable(QStringLiteral("no RTF files under ") + corpusDir()));
}

void TestRtfCorpus::readsWithoutFault_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : corpusFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestRtfCorpus::readsWithoutFault()
{
    QFETCH(QString, file);
    const QByteArray bytes = fileBytes(QDir(corpusDir()).filePath(file));
    QVERIFY(!bytes.isEmpty());
    QTextDocument doc;
    const rtf::ReadReport report = rtf::read(bytes, &doc);
    QVERIFY(report.isRtf);
    // Only a file under 100 bytes may read as an empty document.
    QVERIFY(!doc.isEmpty() || bytes.size() < 100);
}

void TestRtfCorpus::textMatchesHtml_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("html");
    for (const QString &file : corpusFiles()) {
        // chopped(4) drops ".rtf", so "a/b.rtf" pairs with "a/b.html"; only files with such a
        // sibling get a row.
        const QString html = file.chopped(4) + QStringLiteral(".html");
        if (QFile::exists(QDir(corpusDir()).filePath(html)))
            QTest::newRow(qPrintable(file)) << file << html;
    }
}

void TestRtfCorpus::textMatchesHtml()
{
    QFETCH(QString, file);
    QFETCH(QString, html);
    const QDir dir(corpusDir());
    QTextDocument doc;
    const QByteArray bytes = fileBytes(dir.filePath(file));
    rtf::read(bytes, &doc);
    // The other converter breaks lines at every cell and at paragraphs inside cells, where the
    // notes pad keeps a table row in one paragraph: with tables only the words are compared.
    const bool hasTables = bytes.contains("\\trowd") || bytes.contains("\\intbl");
    // With tables, lines ["a b", "c"] join as "a b c", so the two sides' different line breaking
    // no longer counts.
    const QString separator = hasTables ? QStringLiteral(" ") : QStringLiteral("\n");
    const QString ours = normalisedLines(documentText(doc)).join(separator);
    const QString theirs = normalisedLines(htmlText(QString::fromUtf8(fileBytes(dir.filePath(html))))).join(separator);
    // For a file listed in knownDifferences the comparison below is expected to fail, with the
    // reason as its message; Continue lets the test go on, and if the texts agree after all,
    // QtTest reports an unexpected pass, which counts as a failure.
    if (const auto why = knownDifferences().find(file); why != knownDifferences().end())
        QEXPECT_FAIL("", qPrintable(*why), Continue);
    QCOMPARE(ours, theirs);
}

QTEST_MAIN(TestRtfCorpus)
#include "tst_rtf_corpus.moc"
