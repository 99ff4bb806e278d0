/*
 * Checks the RTF that rtf::write produces for small Qt text documents. Each case is a Build, a
 * function that fills a fresh document through a cursor. The data functions turn these into rows,
 * and the test slots compare the output against expected bytes or fragments. smallestDocument pins
 * down the whole file, and fragments looks for wanted and unwanted pieces. The remaining slots
 * check properties of the whole output: only 7-bit bytes, tables limited to what the text uses,
 * and line breaks that stay short and never fall inside a token.
 */
#include "platform/rtf/rtf_writer.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

namespace {

using Build = std::function<void(QTextCursor &)>;

// The document's own font is Arial 10, so that unformatted text is \f0\fs20.
QByteArray writeDocument(const Build &build)
{
    // Every case starts from an empty document, so the output depends only on what the Build adds
    // and on the default font.
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&doc);
    // The cursor starts at the beginning of the only block, so the Build writes the document from
    // its start.
    build(cursor);
    return rtf::write(doc);
}

Build text(const QString &s)
{
    // The string is captured by value because the returned function runs after this call has
    // returned.
    return [s](QTextCursor &c) { c.insertText(s); };
}

// "x" in the given format, then "y" without one: shows both switching on and switching off.
Build formatted(const std::function<void(QTextCharFormat &)> &set)
{
    return [set](QTextCursor &c) {
        QTextCharFormat f;
        set(f);
        // The empty format passed for "y" gives the document's default format, so the writer has
        // to switch the property back off between the two letters.
        c.insertText(QStringLiteral("x"), f);
        c.insertText(QStringLiteral("y"), QTextCharFormat());
    };
}

Build aligned(Qt::Alignment alignment)
{
    return [alignment](QTextCursor &c) {
        QTextBlockFormat f;
        f.setAlignment(alignment);
        // Setting the block format before inserting text formats the document's first block, which
        // is the paragraph being checked.
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("x"));
    };
}

// Items one to count of a list in the given style.
Build list(QTextListFormat format, int count)
{
    return [format, count](QTextCursor &c) {
        // createList makes the current block the first item; each insertBlock afterwards keeps the
        // new block in the same list, so all count items belong to one list.
        c.createList(format);
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                c.insertBlock();
            c.insertText(QStringLiteral("item%1").arg(i));
        }
    };
}

QTextListFormat listFormat(QTextListFormat::Style style, int indent = 1, const QString &suffix = {})
{
    QTextListFormat f;
    f.setStyle(style);
    f.setIndent(indent);
    // An empty suffix leaves Qt's default suffix, the "." that the numbered cases expect in
    // \pntxta.
    if (!suffix.isEmpty())
        f.setNumberSuffix(suffix);
    return f;
}

// Encodes a 4 by 4 blue image in the named format, so the resource reaches the writer as encoded
// bytes rather than as a QImage.
QByteArray imageBytes(const char *format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

Build picture(const QVariant &resource, qreal width = 0)
{
    return [resource, width](QTextCursor &c) {
        // An invalid resource adds nothing, so the image named "pic" cannot be found; the "missing
        // picture" row relies on this.
        if (resource.isValid())
            c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), resource);
        QTextImageFormat f;
        f.setName(QStringLiteral("pic"));
        // Only the width is set, so the shown height has to follow from the image's aspect ratio.
        if (width > 0)
            f.setWidth(width);
        // The picture sits between "a" and "b" so expected fragments can show exactly where the
        // picture group opens and closes.
        c.insertText(QStringLiteral("a"));
        c.insertImage(f);
        c.insertText(QStringLiteral("b"));
    };
}

QByteArray withoutLineBreaks(QByteArray rtf)
{
    // Removing every CRLF lets a check ignore where the writer chose to break lines.
    return rtf.replace("\r\n", "");
}

} // namespace

// Registering Build with the meta-type system lets a QTest data column hold these functions.
Q_DECLARE_METATYPE(Build)

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void smallestDocument_data();
    void smallestDocument();
    void fragments_data();
    void fragments();
    void outputIsSevenBitAscii();
    void tablesHoldWhatTheTextUses();
    void linesStayShort_data();
    void linesStayShort();
};

// The whole file, byte for byte: the header the rich edit control writes, one paragraph, the
// closing brace and no line break after it.
void TestRtfWriter::smallestDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                              "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                              "{\\colortbl ;}\r\n"
                              "\\viewkind4\\uc1";
    // In an empty document, \fs20 is followed directly by \par; no delimiter space is needed
    // because another control word comes next.
    QTest::newRow("empty") << QString() << header + "\\pard\\f0\\fs20\\par\r\n}";
    // The space after \fs20 ends the control word and is not part of the text.
    QTest::newRow("one word") << QStringLiteral("Hello") << header + "\\pard\\f0\\fs20 Hello\\par\r\n}";
}

void TestRtfWriter::smallestDocument()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The QFETCH variable named text hides the helper function, so the helper is called through
    // the global namespace.
    QCOMPARE(writeDocument(::text(text)), expected);
}

void TestRtfWriter::fragments_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<QByteArrayList>("absent");

    using L = QByteArrayList;
    // absent defaults to empty, so most rows only list the fragments that must appear.
    auto row = [](const char *name, const Build &build, const L &expected, const L &absent = {}) {
        QTest::newRow(name) << build << expected << absent;
    };

    // Text
    row("backslash and braces", text(QStringLiteral("a\\b{c}")), {"a\\\\b\\{c\\}"});
    // Letters in code page 1252 are written as \' with two upper-case hex digits; for example, é,
    // U+00E9, becomes \'E9.
    row("code page 1252 letters", text(QStringLiteral("caf\u00e9 \u00f1\u00fc")), {"caf\\'E9 \\'F1\\'FC"});
    row("code page 1252 punctuation", text(QStringLiteral("\u20ac \u201cq\u201d \u2013\u2026")),
        {"\\'80 \\'93q\\'94 \\'96\\'85"});
    row("outside code page 1252", text(QStringLiteral("\u03a9\u043b")), {"\\u937 ?\\u1083 ?"});
    // Values above 32767 are written as signed 16-bit numbers: U+FB01 is 64257, and 64257 − 65536
    // = −1279; U+FFFD gives −3.
    row("above 32767 as negative", text(QStringLiteral("\ufb01\ufffd")), {"\\u-1279 ?\\u-3 ?"});
    // U+1F600 is written as its two UTF-16 units, 0xD83D and 0xDE00, each made signed: 55357 −
    // 65536 = −10179 and 56832 − 65536 = −8704.
    row("outside the BMP as two surrogates", text(QStringLiteral("a\U0001F600b")),
        {"a\\u-10179 ?\\u-8704 ?b"});
    row("C1 control", text(QStringLiteral("\u0081")), {"\\u129 ?"});
    row("tab", text(QStringLiteral("a\tb")), {"a\\tab b"});
    // A digit after a control word would be read as part of its parameter, so the delimiter space
    // is required here.
    row("digit after a control word", text(QStringLiteral("\t1")), {"\\tab 1"});
    // A punctuation mark already ends a control word, so no space is expected before it.
    row("punctuation after a control word", text(QStringLiteral("\t.")), {"\\tab."});
    row("line break", text(QStringLiteral("a\u2028b")), {"a\\line b"});
    row("no-break space", text(QStringLiteral("a\u00a0b")), {"a\\~b"});
    // The absent fragment requires that a paragraph with the same format as the one before it does
    // not start again with \pard.
    row("paragraphs", [](QTextCursor &c) {
        c.insertText(QStringLiteral("a"));
        c.insertBlock();
        c.insertText(QStringLiteral("b"));
    }, {"a\\par\r\nb\\par\r\n}"}, {"b\\par\r\n\\pard"});

    // Character formats
    row("bold", formatted([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }), {"\\b x\\b0 y"});
    row("italic", formatted([](QTextCharFormat &f) { f.setFontItalic(true); }), {"\\i x\\i0 y"});
    row("underline", formatted([](QTextCharFormat &f) { f.setFontUnderline(true); }), {"\\ul x\\ulnone y"});
    row("dashed underline",
        formatted([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); }),
        {"\\uldash x\\ulnone y"});
    row("wavy underline",
        formatted([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); }),
        {"\\ulwave x\\ulnone y"});
    row("strike-through", formatted([](QTextCharFormat &f) { f.setFontStrikeOut(true); }),
        {"\\strike x\\strike0 y"});
    row("superscript",
        formatted([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }),
        {"\\super x\\nosupersub y"});
    row("subscript",
        formatted([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }),
        {"\\sub x\\nosupersub y"});
    row("colour", formatted([](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); }),
        {"{\\colortbl ;\\red255\\green0\\blue0;}", "\\cf1 x\\cf0 y"});
    row("background", formatted([](QTextCharFormat &f) { f.setBackground(QColor(0, 128, 255)); }),
        {"{\\colortbl ;\\red0\\green128\\blue255;}", "\\highlight1 x\\highlight0 y"});
    // A transparent background adds no colour table entry and no \highlight, and "x" and "y" are
    // written as one run.
    row("transparent background",
        formatted([](QTextCharFormat &f) { f.setBackground(QColor(Qt::transparent)); }),
        {"{\\colortbl ;}", "\\f0\\fs20 xy"}, {"\\highlight"});
    row("font face",
        formatted([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Courier New")}); }),
        {"{\\f1\\fnil\\fcharset0 Courier New;}", "\\f1\\fs20 x\\f0 y"});
    // The semicolon ends an entry in the font table, so inside a face name it has to be written as
    // the escape \'3B, like the accented letter.
    row("font face with a semicolon and an accent",
        formatted([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Caf\u00e9;Sans")}); }),
        {"{\\f1\\fnil\\fcharset0 Caf\\'E9\\'3BSans;}"});
    // \fs counts half points: 14 pt gives 28, and 10.5 pt gives 21.
    row("font size", formatted([](QTextCharFormat &f) { f.setFontPointSize(14); }), {"\\fs28 x\\fs20 y"});
    row("font size in half points", formatted([](QTextCharFormat &f) { f.setFontPointSize(10.5); }),
        {"\\fs21 x\\fs20 y"});
    // Going from bold to bold italic adds only \i; the plain "c" then turns off both, in the order
    // \b0\i0.
    row("only what changes", [](QTextCursor &c) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("a"), f);
        f.setFontItalic(true);
        c.insertText(QStringLiteral("b"), f);
        c.insertText(QStringLiteral("c"), QTextCharFormat());
    }, {"\\b a\\i b\\b0\\i0 c"});
    // The empty second paragraph has no text, but its block character format is 24 pt, so \fs48
    // still has to come before its \par.
    row("empty paragraph keeps its format", [](QTextCursor &c) {
        QTextCharFormat big;
        big.setFontPointSize(24);
        c.insertText(QStringLiteral("a"));
        c.insertBlock(QTextBlockFormat(), big);
    }, {"a\\par\r\n\\fs48\\par\r\n}"});

    // Paragraph formats
    row("centred", aligned(Qt::AlignHCenter), {"\\pard\\qc\\f0\\fs20 x"});
    row("right", aligned(Qt::AlignRight), {"\\pard\\qr\\f0\\fs20 x"});
    row("justified", aligned(Qt::AlignJustify), {"\\pard\\qj\\f0\\fs20 x"});
    // Points become twips at 20 each: left 36 gives \li720, right 18 gives \ri360, indent −9 gives
    // \fi-180, top 6 gives \sb120 and bottom 3 gives \sa60.
    row("indents and spacing", [](QTextCursor &c) {
        QTextBlockFormat f;
        f.setLeftMargin(36);
        f.setRightMargin(18);
        f.setTextIndent(-9);
        f.setTopMargin(6);
        f.setBottomMargin(3);
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("x"));
    }, {"\\pard\\fi-180\\li720\\ri360\\sb120\\sa60\\f0\\fs20 x"});
    // "b" has the same format as "a" and is written without \pard; the centred "c" differs, so it
    // starts again with \pard\qc.
    row("a paragraph like the one before", [](QTextCursor &c) {
        c.insertText(QStringLiteral("a"));
        c.insertBlock();
        c.insertText(QStringLiteral("b"));
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centred);
        c.insertText(QStringLiteral("c"));
    }, {"a\\par\r\nb\\par\r\n\\pard\\qc c"});

    // Lists
    row("bullets", list(listFormat(QTextListFormat::ListDisc), 2),
        {"{\\f1\\fnil\\fcharset2 Symbol;}",
         "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360\\f0\\fs20 item1"
         "\\par\r\n{\\pntext\\f1\\'B7\\tab}item2\\par"});
    // Decimal lists need no symbol font, so Symbol must not appear in the font table.
    row("numbered", list(listFormat(QTextListFormat::ListDecimal), 2),
        {"\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\f0\\fs20 item1"
         "\\par\r\n{\\pntext 2.\\tab}item2\\par"},
        {"Symbol"});
    row("roman with a parenthesis", list(listFormat(QTextListFormat::ListLowerRoman, 1, QStringLiteral(")")), 4),
        {"\\pnlcrm{\\pntxta)}", "{\\pntext iv)\\tab}item4"});
    row("capital letters", list(listFormat(QTextListFormat::ListUpperAlpha), 2),
        {"\\pnucltr", "{\\pntext B.\\tab}item2"});
    // Indent 2 is written as \ilvl1 with a left indent of 720 twips, twice the 360 used for indent
    // 1.
    row("nested", list(listFormat(QTextListFormat::ListDisc, 2), 1),
        {"{\\*\\pn\\pnlvlblt\\ilvl1\\pnf1", "\\fi-360\\li720\\f0\\fs20 item1"});
    // An empty block format takes the paragraph out of the list, so the writer has to reset with
    // \pard before "plain".
    row("paragraph after a list", [](QTextCursor &c) {
        list(listFormat(QTextListFormat::ListDisc), 1)(c);
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("plain"));
    }, {"item1\\par\r\n\\pard plain"});
    // "three" joins the list again after a plain paragraph, so it is numbered 3 and its \pn group
    // starts at 3, not at 1.
    row("list taken up again", [](QTextCursor &c) {
        QTextList *numbers = c.createList(listFormat(QTextListFormat::ListDecimal));
        c.insertText(QStringLiteral("one"));
        c.insertBlock();
        c.insertText(QStringLiteral("two"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("between"));
        c.insertBlock(QTextBlockFormat());
        numbers->add(c.block());
        c.insertText(QStringLiteral("three"));
    }, {"{\\pntext 3.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart3\\pndec{\\pntxta.}}\\fi-360\\li360 three"});

    // Pictures
    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    // \picw and \pich are in pixels, and the goals are in twips at 15 per pixel: 2 gives 30 and 3
    // gives 45. The data follows in hex on its own line.
    row("picture", picture(image),
        {"a{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45\r\n89504e470d0a1a0a", "\r\n}b"});
    // A width of 20 is ten times the 2 pixels, giving 300 twips; the height scales by the same
    // factor: 3 × 10 × 15 = 450.
    row("picture shown larger", picture(image, 20), {"\\picw2\\pich3\\picwgoal300\\pichgoal450"});
    row("JPEG stays JPEG", picture(imageBytes("JPG")), {"{\\pict\\jpegblip\\picw4\\pich4", "\r\nffd8ff"});
    row("BMP becomes PNG", picture(imageBytes("BMP")), {"{\\pict\\pngblip\\picw4\\pich4", "\r\n89504e47"});
    // When the image resource is missing, nothing is written in its place and "a" and "b" join
    // into one run.
    row("missing picture", picture(QVariant()), {"\\f0\\fs20 ab\\par"}, {"\\pict"});
}

void TestRtfWriter::fragments()
{
    QFETCH(Build, build);
    QFETCH(QByteArrayList, expected);
    QFETCH(QByteArrayList, absent);

    // Each fragment is searched for in the raw output, line breaks included.
    const QByteArray rtf = writeDocument(build);
    for (const QByteArray &fragment : expected) {
        if (!rtf.contains(fragment))
            QFAIL(qPrintable(QStringLiteral("missing %1 in\n%2").arg(QString::fromLatin1(fragment), QString::fromLatin1(rtf))));
    }
    for (const QByteArray &fragment : absent) {
        if (rtf.contains(fragment))
            QFAIL(qPrintable(QStringLiteral("unwanted %1 in\n%2").arg(QString::fromLatin1(fragment), QString::fromLatin1(rtf))));
    }
}

void TestRtfWriter::outputIsSevenBitAscii()
{
    QString all;
    // The code points sit on the boundaries of each encoding case: controls, the C1 range, the end
    // of Latin-1, line separator, euro, the top of the BMP, and code points outside it up to the
    // highest.
    for (char32_t c : {0x01u, 0x09u, 0x7Fu, 0x80u, 0x9Fu, 0xA0u, 0xFFu, 0x100u, 0x2028u, 0x20ACu, 0xFFFCu,
                       0xFFFFu, 0x1F600u, 0x10FFFFu})
        all += QString::fromUcs4(&c, 1);
    const QByteArray rtf = writeDocument([&](QTextCursor &c) {
        QTextCharFormat f;
        // The face name also holds non-ASCII letters, so the font table has to be escaped as well
        // as the text.
        f.setFontFamilies({QStringLiteral("\u00c9l\u00e9gante \u4e2d")});
        c.insertText(all, f);
    });
    for (const char byte : rtf)
        QVERIFY2(uchar(byte) < 0x80, rtf.constData());
}

// Formats that no text uses any longer stay in the document's format collection; the tables
// leave them out, and hold each colour and face once.
void TestRtfWriter::tablesHoldWhatTheTextUses()
{
    const QByteArray rtf = writeDocument([](QTextCursor &c) {
        QTextCharFormat gone;
        gone.setForeground(QColor(1, 2, 3));
        gone.setFontFamilies({QStringLiteral("Gone")});
        c.insertText(QStringLiteral("deleted"), gone);
        c.select(QTextCursor::Document);
        // Removing all the text leaves the "gone" colour and face unused.
        c.removeSelectedText();
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        red.setFontFamilies({QStringLiteral("Courier New")});
        c.insertText(QStringLiteral("a"), red);
        c.insertText(QStringLiteral("b"), QTextCharFormat());
        // Red and Courier New are used twice, on "a" and "c", but each must appear in its table
        // only once.
        c.insertText(QStringLiteral("c"), red);
    });
    // The whole font table is matched, so it must hold Arial then Courier New and nothing for the
    // removed text.
    QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}}"), rtf);
    QVERIFY2(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}"), rtf);
}

// A reader ignores a line break between tokens, and one inside text; it must never land
// inside a token or eat a space of the text.
void TestRtfWriter::linesStayShort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QString prose;
    // About 2,400 characters of words and spaces, much more than one line's limit.
    for (int i = 0; i < 300; ++i)
        prose += QStringLiteral("word%1 ").arg(i);
    QString spaces(700, u' ');
    QString word(3000, u'x');
    QString cjk;
    QByteArray cjkWritten;
    for (int i = 0; i < 500; ++i) {
        cjk += QChar(char16_t(0x4E00 + i));
        cjkWritten += "\\u" + QByteArray::number(0x4E00 + i) + " ?";
    }
    // After the size of the first run: a space that ends the control word, then the text.
    QTest::newRow("prose") << prose << " " + prose.toLatin1();
    QTest::newRow("spaces") << spaces << " " + spaces.toLatin1();
    QTest::newRow("one long word") << word << " " + word.toLatin1();
    QTest::newRow("escaped characters") << cjk << cjkWritten;
}

void TestRtfWriter::linesStayShort()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    const QByteArray rtf = writeDocument(::text(text));
    // Each line is split on '\n', so its length includes the '\r' before the break.
    for (const QByteArray &line : rtf.split('\n'))
        QVERIFY2(line.size() <= 270, line.constData());
    // With all CRLFs removed, the text must come back byte for byte between \fs20 and \par}, so no
    // break ate or added a character.
    QVERIFY(withoutLineBreaks(rtf).contains("\\fs20" + written + "\\par}"));
    static const QRegularExpression splitToken(QStringLiteral("\\\\u-?\\d+ ?\\r\\n|\\\\'[0-9A-F]?\\r\\n"));
    QVERIFY(!splitToken.match(QString::fromLatin1(rtf)).hasMatch());
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtf_writer.moc"
