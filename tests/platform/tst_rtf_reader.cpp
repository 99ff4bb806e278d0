/*
 * Feeds small RTF byte strings to rtf::read, one data row at a time, each into a fresh
 * QTextDocument, and checks what lands in it: block text, character and paragraph formats, list
 * structure, code-page decoding, pictures, the ReadReport's isRtf, wellFormed and lost fields, and
 * the undo state. The helpers flatten a document into strings (blocksText, listShape) or fetch one
 * character's format (formatAt), so each row can state what it expects as plain data.
 * richEditHeader supplies a font and colour table shared by the format and list rows, so those
 * rows can refer to fonts 0 to 2 and colours 1 and 2.
 */
#include "platform/rtf/rtf_reader.h"

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// The document's text with "\n" between blocks; line separators, no-break spaces and picture
// places stay as they are.
QString blocksText(const QTextDocument &doc)
{
    // Unlike a plain-text export, a picture stays as U+FFFC and a line break as U+2028, so rows
    // can check exactly where the reader put them. Example: blocks "a" and "" give "a\n", so a
    // trailing empty block shows as a final LF.
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks.join(u'\n');
}

QTextCharFormat formatAt(QTextDocument &doc, int position)
{
    // QTextCursor::charFormat reports the character before the cursor, so the cursor goes one past
    // position to read the format of the character at position.
    QTextCursor c(&doc);
    c.setPosition(position + 1);
    return c.charFormat();
}

// Lowercase hex digits, the form \pict data takes when no \bin is given.
QByteArray hex(const QByteArray &data) { return data.toHex(); }

// A red image saved in the named format; the picture rows compare decoded sizes against the 4 by 3
// default.
QByteArray encodedImage(const char *format, QSize size = QSize(4, 3))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The bytes stay empty if Qt has no writer for the format, so the PNG and JPEG rows rely on
    // those image plugins.
    image.save(&buffer, format);
    return bytes;
}

// Font 0 is Arial and, through \deff0, the default; font 1 is Symbol with charset 2; font 2 is
// Courier New. The colour table's first entry is empty, so \cf1 is red, \cf2 blue and \cf0
// automatic. \fs20 sets 10-point text, which is why unchanged sizes expect 10.0. Rows append their
// body and the closing brace.
QByteArray richEditHeader()
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fmodern\\fcharset0 Courier New;}}\r\n"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
}

// One letter per list in order of appearance, its style and indent; "-" for no list.
QString listShape(const QTextDocument &doc)
{
    // lists keeps each distinct QTextList in the order first met, and its index gives the letters
    // A, B and so on. The pointer decides identity, so two lists with equal formats still get
    // different letters.
    QList<const QTextList *> lists;
    QStringList shape;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList *list = b.textList();
        if (!list) {
            shape << QStringLiteral("-");
            continue;
        }
        if (!lists.contains(list))
            lists << list;
        // A style not named in the switch shows as ?, so an unexpected style still fails the
        // comparison.
        const char *style = "?";
        switch (list->format().style()) {
        case QTextListFormat::ListDisc:
            style = "disc";
            break;
        case QTextListFormat::ListDecimal:
            style = "decimal";
            break;
        case QTextListFormat::ListLowerAlpha:
            style = "alpha";
            break;
        case QTextListFormat::ListUpperRoman:
            style = "ROMAN";
            break;
        default:
            break;
        }
        // Example: a bullet item, a nested decimal item and another item of the first list give
        // "A:disc/1 B:decimal/2 A:disc/1".
        shape << QStringLiteral("%1:%2/%3")
                     .arg(QChar(char16_t(u'A' + lists.indexOf(list))))
                     .arg(QLatin1StringView(style))
                     .arg(list->format().indent());
    }
    return shape.join(u' ');
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void lists_data();
    void lists();
    void codePages_data();
    void codePages();
    void pictures_data();
    void pictures();
    void lostContent_data();
    void lostContent();
    void malformed_data();
    void malformed();
    void readingReplacesContentAndLeavesNoUndo();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << QByteArray("{\\rtf1 Hello world}") << "Hello world";
    // The last \par ends its paragraph but opens no block after it, even with a line end before
    // the closing brace.
    QTest::newRow("paragraphs, final \\par makes no empty block") << QByteArray("{\\rtf1 a\\par b\\par\r\n}") << "a\nb";
    QTest::newRow("last paragraph without \\par") << QByteArray("{\\rtf1 a\\par b}") << "a\nb";
    // Four \par give an empty first block, "a", then two empty blocks; the last \par adds none, so
    // the text is "\na\n\n".
    QTest::newRow("empty paragraphs") << QByteArray("{\\rtf1 \\par a\\par\\par\\par}") << "\na\n\n";
    QTest::newRow("line break") << QByteArray("{\\rtf1 a\\line b}") << u"a\u2028b"_qs;
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b\tc}") << "a\tb\tc";
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"
                      "\\emspace\\enspace\\qmspace\\zwj\\zwnj}")
        << u"\u00A0\u00AD\u2011\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2003\u2002\u2005\u200D\u200C"_qs;
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{a\\}\\\\}") << "{a}\\";
    QTest::newRow("hex in 1252") << QByteArray("{\\rtf1\\ansi caf\\'e9 \\'80}") << u"café €"_qs;
    // The one space after \b only ends the control word; after \b0 the second of the two spaces is
    // text.
    QTest::newRow("space after a control word is eaten") << QByteArray("{\\rtf1 \\b bold\\b0  x}") << "bold x";
    // Bare CR and LF in the file are not text; only a backslash before a line end makes it a \par,
    // as the next row shows.
    QTest::newRow("line ends carry nothing") << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << "abcd";
    QTest::newRow("backslash line end is \\par") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("unknown control word ignored") << QByteArray("{\\rtf1 \\foo12 a\\bar b}") << "ab";
    // \* marks a group whose unknown destination is skipped whole, nested groups included.
    QTest::newRow("unknown starred destination skipped") << QByteArray("{\\rtf1 {\\*\\foo x{y}}a}") << "a";
    QTest::newRow("starred group without a word skipped") << QByteArray("{\\rtf1 {\\*{x}y}a}") << "a";
    QTest::newRow("tables of the header show no text")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
                      "{\\info{\\title T}{\\author A}}{\\*\\generator Msftedit;}body}")
        << "body";
    QTest::newRow("\\u with the default fallback") << QByteArray("{\\rtf1 \\u233?x}") << u"éx"_qs;
    QTest::newRow("\\uc0") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << u"éx"_qs;
    QTest::newRow("\\uc2 skips a hex pair") << QByteArray("{\\rtf1\\uc2 \\u233\\'82\\'a0x}") << u"éx"_qs;
    // Negative values are taken as 65536 plus the value: 65536 - 257 = 65279, U+FEFF.
    QTest::newRow("negative \\u") << QByteArray("{\\rtf1 \\u-257?}") << u"\uFEFF"_qs;
    QTest::newRow("\\uc belongs to the group") << QByteArray("{\\rtf1 {\\uc2\\u233xy}\\u233?z}") << u"ééz"_qs;
    QTest::newRow("a brace ends the fallback") << QByteArray("{\\rtf1\\uc3 \\u233{a}b}") << u"éab"_qs;
    // 65536 - 10179 = 55357 (U+D83D) and 65536 - 8704 = 56832 (U+DE00) join into U+1F600.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"\U0001F600"_qs;
    // A surrogate without its partner becomes U+FFFD, and the following character is kept.
    QTest::newRow("lone high surrogate") << QByteArray("{\\rtf1 \\u-10179?x}") << u"\uFFFDx"_qs;
    QTest::newRow("lone low surrogate") << QByteArray("{\\rtf1 \\u-8704?x}") << u"\uFFFDx"_qs;
    QTest::newRow("control characters kept") << QByteArray("{\\rtf1 a\\u7?\\'01\\'0b\\'0c\\u128 ?\\'7fb}")
                                             << u"a\u0007\u0001\u000b\u000c\u0080\u007fb"_qs;
    QTest::newRow("NUL and line ends dropped") << QByteArray("{\\rtf1 a\\u0?\\'00\\'0a\\'0d\\u10 ?b}") << "ab";
    // Raw control bytes in the file are dropped, except the tab, which counts as text.
    QTest::newRow("control bytes of the file dropped") << QByteArray("{\\rtf1 a\x01\x0c\x7f\tb}") << u"a\tb"_qs;
    // 65536 - 560 = 64976 (U+FDD0) and 65536 - 4 = 65532 (U+FFFC) are code points the document
    // keeps for its own markers, so both become U+FFFD.
    QTest::newRow("document's own markers kept out") << QByteArray("{\\rtf1 \\u-560?\\u-4?}") << u"\uFFFD\uFFFD"_qs;
    QTest::newRow("\\upr uses the Unicode part") << QByteArray("{\\rtf1 {\\upr{ansi}{\\*\\ud{uni\\u233?}}}}") << u"unié"_qs;
    // After \bin3 and its delimiting space the next three bytes, "}{x", are data, so the following
    // brace closes the group and x never shows.
    QTest::newRow("\\bin data holding braces") << QByteArray("{\\rtf1 a{\\bin3 }{x}b}") << "ab";
    // The byte count holds inside a skipped group too: "}}" is data, not two closing braces.
    QTest::newRow("\\bin in a skipped group") << QByteArray("{\\rtf1 a{\\*\\foo \\bin2 }}}b}") << "ab";
    // Only \fldrslt reaches the text; the field instruction does not.
    QTest::newRow("hyperlink field shows its result")
        << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}{\\fldrslt{\\ul link}}} now}")
        << "see link now";
    QTest::newRow("field instruction without star") << QByteArray("{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << "3";
    // \pntext holds the marker drawn as text. With a \pn list present it is dropped, since the
    // list supplies its own marker.
    QTest::newRow("rich edit bullet text not doubled")
        << (richEditHeader() + "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}A\\par "
                               "{\\pntext\\f1\\'B7\\tab}B\\par}")
        << "A\nB";
    QTest::newRow("Word list text not doubled") << QByteArray("{\\rtf1 {\\listtext 1.\\tab}\\ls1 A\\par}") << "A";
    // Without \pn or \ls the \pntext is ordinary text and stays.
    QTest::newRow("bullet text kept when there is no list")
        << QByteArray("{\\rtf1 {\\pntext *\\tab}A\\par}") << "*\tA";
    // \cell becomes a tab between cells with none after the last, and \row ends the block; the
    // empty third cell leaves "b\t" at the end of the first row.
    QTest::newRow("table cells and rows")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl a\\cell b\\cell\\cell\\row"
                      "\\trowd\\cellx1000 \\intbl c\\cell\\row after\\par}")
        << "a\tb\t\nc\nafter";
    // A \par inside a cell becomes U+2028, so the row stays one block.
    QTest::newRow("paragraphs in a cell stay in the row")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\par b\\cell c\\cell\\row\\pard d\\par}")
        << u"a\u2028b\tc\nd"_qs;
    // Here \listtext is kept as text because the list item sits in a cell; it follows the U+2028
    // that the \par became.
    QTest::newRow("list item in a cell keeps its number")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\pard\\intbl x\\par{\\listtext 1.\\tab}\\ls1\\intbl a\\cell\\row}")
        << u"x\u20281.\ta"_qs;
    QTest::newRow("hidden text dropped") << QByteArray("{\\rtf1 a{\\v hidden}b}") << "ab";
    QTest::newRow("header and footer show no text") << QByteArray("{\\rtf1 {\\header h}{\\footerr f}body}") << "body";
    QTest::newRow("Word picture fallback not shown") << QByteArray("{\\rtf1 a{\\nonshppict{\\pict\\wmetafile8 0100}}b}") << "ab";
    // The font table's missing closing brace does not hide the body.
    QTest::newRow("unclosed font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Verdana;} \\pard\\f0 text\\par }}") << "text";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    const rtf::ReadReport report = rtf::read(rtf, &doc);
    QVERIFY(report.isRtf);
    QCOMPARE(blocksText(doc), expected);
}

void TestRtfReader::characterFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("at0"); // of the first character
    QTest::addColumn<QVariant>("at1"); // of the second

    const QByteArray h = richEditHeader();
    QTest::newRow("bold") << h + "a\\b b\\b0}" << "bold" << QVariant(false) << QVariant(true);
    QTest::newRow("bold ends with the group") << h + "{\\b a}b}" << "bold" << QVariant(true) << QVariant(false);
    QTest::newRow("italic") << h + "\\i a\\i0 b}" << "italic" << QVariant(true) << QVariant(false);
    // Values are QTextCharFormat::UnderlineStyle as int: 1 single, 0 none.
    QTest::newRow("underline") << h + "\\ul a\\ulnone b}" << "underline" << QVariant(1) << QVariant(0);
    QTest::newRow("\\ul0") << h + "\\ul a\\ul0 b}" << "underline" << QVariant(1) << QVariant(0);
    QTest::newRow("dotted and wave") << h + "\\uld a\\ulwave b}" << "underline" << QVariant(3) << QVariant(6);
    QTest::newRow("dash and double") << h + "\\uldash a\\uldb b}" << "underline" << QVariant(2) << QVariant(1);
    QTest::newRow("strike") << h + "\\strike a\\strike0 b}" << "strike" << QVariant(true) << QVariant(false);
    QTest::newRow("double strike") << h + "\\striked1 a\\striked0 b}" << "strike" << QVariant(true) << QVariant(false);
    QTest::newRow("superscript") << h + "\\super a\\nosupersub b}" << "valign" << QVariant(1) << QVariant(0);
    QTest::newRow("subscript") << h + "\\sub a\\up6 b}" << "valign" << QVariant(2) << QVariant(1);
    QTest::newRow("\\dn") << h + "\\dn4 a\\dn0 b}" << "valign" << QVariant(2) << QVariant(0);
    QTest::newRow("text colour") << h + "\\cf1 a\\cf2 b}" << "foreground" << QVariant("#ff0000") << QVariant("#0000ff");
    QTest::newRow("\\cf0 is automatic") << h + "\\cf1 a\\cf0 b}" << "foreground" << QVariant("#ff0000") << QVariant("none");
    // The table has entries 0 to 2, so 9 and -1 set no foreground at all.
    QTest::newRow("colour out of range") << h + "\\cf9 a\\cf-1 b}" << "foreground" << QVariant("none") << QVariant("none");
    QTest::newRow("highlight") << h + "\\highlight2 a\\highlight0 b}" << "background" << QVariant("#0000ff") << QVariant("none");
    QTest::newRow("\\cb and \\chcbpat") << h + "\\cb1 a\\cb0\\chcbpat2 b}" << "background" << QVariant("#ff0000") << QVariant("#0000ff");
    QTest::newRow("font face") << h + "a\\f2 b}" << "family" << QVariant("Arial") << QVariant("Courier New");
    // An index missing from the font table gives no family; value(0) of the empty list is the
    // empty string.
    QTest::newRow("unknown font") << h + "\\f7 a\\f0 b}" << "family" << QVariant("") << QVariant("Arial");
    QTest::newRow("font name with \\u and bytes of its charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 \\'c0\\u1041 ?\\'c2;}}\\f0 a\\f1 b}") << "family"
        << QVariant("Arial") << QVariant(u"\u0410\u0411\u0412"_qs);
    // \fs counts half-points: 31 gives 15.5, and the header's \fs20 gives 10.0.
    QTest::newRow("font size") << h + "a\\fs31 b}" << "size" << QVariant(10.0) << QVariant(15.5);
    // \fs100000 would be 50000 points and comes out as 1638; \fs0 gives 0.
    QTest::newRow("absurd font size") << h + "\\fs100000 a\\fs0 b}" << "size" << QVariant(1638.0) << QVariant(0.0);
    QTest::newRow("\\plain resets") << h + "\\b\\i\\cf1 a\\plain b}" << "bold" << QVariant(true) << QVariant(false);
    // \plain returns to the default font that \deff0 names, Arial, not to having no font.
    QTest::newRow("\\plain keeps the default font") << h + "\\f2 a\\plain b}" << "family" << QVariant("Courier New") << QVariant("Arial");
}

void TestRtfReader::characterFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, property);
    QFETCH(QVariant, at0);
    QFETCH(QVariant, at1);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    // Every row's body is the two characters "ab", one for each expected value.
    QCOMPARE(blocksText(doc), QStringLiteral("ab"));
    // Turns the property name into a value comparable with at0 and at1. Colours become #rrggbb
    // names, or "none" when the property is not set at all, so an automatic colour differs from
    // black.
    const auto value = [&](int position) -> QVariant {
        const QTextCharFormat f = formatAt(doc, position);
        if (property == u"bold")
            return f.fontWeight() == QFont::Bold;
        if (property == u"italic")
            return f.fontItalic();
        if (property == u"underline")
            return int(f.underlineStyle());
        if (property == u"strike")
            return f.fontStrikeOut();
        if (property == u"valign")
            return int(f.verticalAlignment());
        if (property == u"foreground")
            return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("none");
        if (property == u"background")
            return f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QStringLiteral("none");
        if (property == u"family")
            return f.fontFamilies().toStringList().value(0);
        if (property == u"size")
            return f.fontPointSize();
        return {};
    };
    QCOMPARE(value(0), at0);
    QCOMPARE(value(1), at1);
}

void TestRtfReader::paragraphFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected"); // per block: alignment left right first before after

    QTest::newRow("alignment")
        << QByteArray("{\\rtf1 \\qc a\\par \\qr b\\par \\qj c\\par \\pard d\\par}")
        << "center 0 0 0 0 0|right 0 0 0 0 0|justify 0 0 0 0 0|left 0 0 0 0 0";
    // Twips divided by 20: 720 gives 36, 360 gives 18, -360 gives -18, 120 gives 6 and 240 gives
    // 12; \pard then resets them all.
    QTest::newRow("indents and spacing in points")
        << QByteArray("{\\rtf1 \\li720\\ri360\\fi-360\\sb120\\sa240 a\\par \\pard b\\par}")
        << "left 36 18 -18 6 12|left 0 0 0 0 0";
    // \par does not reset paragraph properties, so b is centred too; only \pard resets them.
    QTest::newRow("properties set after the text still count") << QByteArray("{\\rtf1 a\\qc\\par b}")
                                                             << "center 0 0 0 0 0|center 0 0 0 0 0";
    QTest::newRow("paragraph properties end with the group")
        << QByteArray("{\\rtf1 {\\qc a\\par}b\\par}") << "center 0 0 0 0 0|left 0 0 0 0 0";
    QTest::newRow("hanging indent stops at the margin") << QByteArray("{\\rtf1 \\li100\\fi-2000 a}") << "left 5 0 -5 0 0";
    // 2000000000 twips, 100000000 points, is held to 1584.
    QTest::newRow("absurd indent clamped") << QByteArray("{\\rtf1 \\li2000000000 a}") << "left 1584 0 0 0 0";
}

void TestRtfReader::paragraphFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QString alignment = QStringLiteral("left");
        // Qt's alignment flags are tested one bit at a time, centre first; with none of these bits
        // set the block counts as left.
        if (f.alignment() & Qt::AlignHCenter)
            alignment = QStringLiteral("center");
        else if (f.alignment() & Qt::AlignRight)
            alignment = QStringLiteral("right");
        else if (f.alignment() & Qt::AlignJustify)
            alignment = QStringLiteral("justify");
        blocks << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(alignment)
                      .arg(f.leftMargin())
                      .arg(f.rightMargin())
                      .arg(f.textIndent())
                      .arg(f.topMargin())
                      .arg(f.bottomMargin());
    }
    QCOMPARE(blocks.join(u'|'), expected);
}

void TestRtfReader::lists_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shape");

    const QByteArray h = richEditHeader();
    // A rich edit bullet item: the marker drawn in \pntext, then the \pn definition of a bullet
    // level.
    const QByteArray bullet = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}";
    // Intro and After stay outside any list; A and B share one disc list, as the single letter A
    // shows.
    QTest::newRow("rich edit bullets") << h + "Intro\\par\\pard" + bullet + "\\fi-360\\li720 A\\par {\\pntext\\f1\\'B7\\tab}B\\par"
                                              "\\pard After\\par}"
                                       << "Intro\nA\nB\nAfter"
                                       << "- A:disc/1 A:disc/1 -";
    // \pntxta) adds a suffix after the number; the list is still a plain decimal one.
    QTest::newRow("rich edit numbers with a suffix")
        << h + "\\pard{\\pntext\\f0 1)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta)}}A\\par"
               "{\\pntext\\f0 2)\\tab}B\\par}"
        << "A\nB"
        << "A:decimal/1 A:decimal/1";
    QTest::newRow("bullets then numbers are two lists")
        << h + "\\pard" + bullet + "A\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}B\\par}"
        << "A\nB"
        << "A:disc/1 B:decimal/1";
    // Builds a numbered rich edit paragraph with \pnstart set to start and \pntext showing that
    // number.
    const auto numbered = [](int start) {
        return "\\pard{\\pntext " + QByteArray::number(start) + ".\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart"
            + QByteArray::number(start) + "\\pndec{\\pntxta.}}";
    };
    // Item number 2 after an ordinary paragraph goes back into the list that already has one item.
    QTest::newRow("a number past 1 takes the list up again")
        << h + numbered(1) + "A\\par\\pard Between\\par" + numbered(2) + "B\\par}"
        << "A\nBetween\nB"
        << "A:decimal/1 - A:decimal/1";
    QTest::newRow("number 1 begins a list of its own") << h + numbered(1) + "A\\par" + numbered(1) + "B\\par}"
                                                       << "A\nB"
                                                       << "A:decimal/1 B:decimal/1";
    // When D arrives numbered 2, list A has one item and list B two, so D joins A, the list whose
    // next number is 2.
    QTest::newRow("a number goes on with the list of as many items")
        << h + numbered(1) + "A\\par\\pard -\\par" + numbered(1) + "B\\par{\\pntext 2.\\tab}C\\par\\pard -\\par" + numbered(2)
               + "D\\par}"
        << "A\n-\nB\nC\n-\nD"
        << "A:decimal/1 - B:decimal/1 B:decimal/1 - A:decimal/1";
    // \ilvl1 makes B a second-level list with indent 2; C returns to the first bullet list.
    QTest::newRow("bullets go on after a nested list")
        << h + "\\pard" + bullet + "A\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\ilvl1\\pnstart1\\pndec}B\\par\\pard"
               + bullet + "C\\par}"
        << "A\nB\nC"
        << "A:disc/1 B:decimal/2 A:disc/1";
    // Bullets carry no number, so after an ordinary paragraph a new bullet starts list B.
    QTest::newRow("a paragraph ends a bullet list")
        << h + "\\pard" + bullet + "A\\par\\pard Between\\par\\pard" + bullet + "B\\par}"
        << "A\nBetween\nB"
        << "A:disc/1 - B:disc/1";
    QTest::newRow("lettered") << h + "\\pard{\\*\\pn\\pnlvlbody\\pnlcltr}A\\par}" << "A" << "A:alpha/1";
    // \pnlvlcont marks a paragraph that belongs to a list but is not itself an item.
    QTest::newRow("continuation paragraph") << h + "\\pard{\\*\\pn\\pnlvlcont}A\\par}" << "A" << "-";

    // A Word list table that maps \ls1 to list 100 and \ls2 to list 200; the expected shapes show
    // list 100 as bullets at level 0 and decimal at level 1, and list 200 as upper Roman.
    const QByteArray word =
        "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}}"
        "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}\\listid100}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid200}}"
        "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
        "{\\listoverride\\listid200\\listoverridecount0\\ls2}}";
    QTest::newRow("Word bullets and levels")
        << word + "{\\listtext\\f1\\'b7\\tab}\\pard\\ls1 A\\par{\\listtext 1.\\tab}\\pard\\ls1\\ilvl1 B\\par"
                  "{\\listtext\\f1\\'b7\\tab}\\pard\\ls1\\ilvl0 C\\par}"
        << "A\nB\nC"
        << "A:disc/1 B:decimal/2 A:disc/1";
    // Word items are matched to their list by \ls, so the numbering continues across the paragraph
    // in between.
    QTest::newRow("Word numbering goes on after other text")
        << word + "{\\listtext I.\\tab}\\pard\\ls2 A\\par\\pard Between\\par{\\listtext II.\\tab}\\pard\\ls2 B\\par}"
        << "A\nBetween\nB"
        << "A:ROMAN/1 - A:ROMAN/1";
    // An \ls with no entry in the override table still makes a list item, read as bullets.
    QTest::newRow("Word list missing from the table") << QByteArray("{\\rtf1 {\\listtext -\\tab}\\ls5 A\\par}") << "A" << "A:disc/1";
}

void TestRtfReader::lists()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, shape);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    QCOMPARE(blocksText(doc), text);
    QCOMPARE(listShape(doc), shape);
}

void TestRtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cp932 pair") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}") << u"あ"_qs;
    // The lead byte \'83 takes the literal A after it as its trail byte.
    QTest::newRow("cp932 trail byte as a letter") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'83A}") << u"ア"_qs;
    // The escaped backslash is read as the trail byte of \'95, not as a control symbol.
    QTest::newRow("cp932 trail byte is a backslash") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'95\\\\}") << u"表"_qs;
    // \fcharset128 switches the bytes to cp932 while \f1 is current; back in \f0 the document's
    // 1252 applies again.
    QTest::newRow("cp932 through the font's charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 MS Mincho;}}"
                      "\\f0 \\'e9\\f1 \\'82\\'a0\\f0 \\'e9}")
        << u"éあé"_qs;
    QTest::newRow("cp936") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3}") << u"你"_qs;
    QTest::newRow("cp949") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}") << u"가"_qs;
    QTest::newRow("cp950") << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}") << u"中"_qs;
    QTest::newRow("cp1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c0}") << u"А"_qs;
    QTest::newRow("fcharset204") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0}") << u"А"_qs;
    QTest::newRow("\\cpg of the font") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1253 Arial;}}\\f0 \\'e1}") << u"α"_qs;
    QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac \\'8e}") << u"é"_qs;
    QTest::newRow("\\pc") << QByteArray("{\\rtf1\\pc \\'d5}") << u"╒"_qs;
    QTest::newRow("\\pca") << QByteArray("{\\rtf1\\pca \\'d5}") << u"ı"_qs;
    // An unknown \ansicpg falls back to 1252.
    QTest::newRow("unknown code page read as 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg12345 \\'e9\\'80}") << u"é€"_qs;
    // The Symbol font's bytes are mapped to Unicode: \'b7 to a bullet and the plain a to alpha.
    QTest::newRow("Symbol bullet") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 \\'b7a}") << u"•α"_qs;
    QTest::newRow("Symbol through \\u") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 \\u-3913?}") << u"•"_qs;
    // Only the font named Symbol is remapped; Wingdings keeps the 1252 meaning of its byte.
    QTest::newRow("other symbol fonts keep their codes")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\f1 \\'a7}") << u"§"_qs;
    QTest::newRow("font name in its own code page")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'a0;}}\\f0 x}") << u"x"_qs;
}

void TestRtfReader::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    rtf::read(rtf, &doc);
    QCOMPARE(blocksText(doc), expected);
    // The one row that also checks a format: the font name's bytes, decoded in the font's own
    // charset, must become the family.
    if (QByteArrayView(QTest::currentDataTag()) == "font name in its own code page")
        QCOMPARE(formatAt(doc, 0).fontFamilies().toStringList(), QStringList {u"あ"_qs});
}

void TestRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSizeF>("size"); // empty: no picture expected
    QTest::addColumn<QStringList>("lost");

    const QByteArray png = encodedImage("PNG");
    const QByteArray jpeg = encodedImage("JPEG");
    // The goal size in twips divided by 15 gives the expected size: 600 to 40, 450 to 30.
    QTest::newRow("PNG in hex with a goal size")
        << "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " + hex(png) + "}b}" << QSizeF(40, 30)
        << QStringList();
    // Without a goal size the image's own 4 by 3 is used; the CRLF inserted among the hex digits
    // is skipped.
    QTest::newRow("JPEG without a goal size keeps its own")
        << "{\\rtf1 a{\\pict\\jpegblip\r\n" + hex(jpeg).insert(10, "\r\n") + "}b}" << QSizeF(4, 3) << QStringList();
    // \bin's count is the exact PNG size, taken raw after the one space that ends the word.
    QTest::newRow("PNG as \\bin data") << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}b}"
                                       << QSizeF(4, 3) << QStringList();
    // Scale percentages apply to the natural size: 4 × 50% = 2 and 3 × 200% = 6.
    QTest::newRow("scaled") << "{\\rtf1 a{\\pict\\pngblip\\picscalex50\\picscaley200 " + hex(png) + "}b}" << QSizeF(2, 6)
                            << QStringList();
    // The \shppict PNG is shown and the \nonshppict WMF is skipped without being reported lost.
    QTest::newRow("Word's PNG beside its WMF fallback")
        << "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip " + hex(png) + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}"
        << QSizeF(4, 3) << QStringList();
    // The PNG result is shown, but the object itself is still reported lost.
    QTest::newRow("object keeps its PNG result")
        << "{\\rtf1 a{\\object\\objemb{\\*\\objclass PBrush}{\\*\\objdata 0102}{\\result{\\pict\\pngblip " + hex(png)
            + "}}}b}"
        << QSizeF(4, 3) << QStringList {"an embedded object"};
    QTest::newRow("WMF is lost") << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 010009}b}") << QSizeF()
                                 << QStringList {"a WMF picture"};
    QTest::newRow("EMF and DIB are lost") << QByteArray("{\\rtf1 a{\\pict\\emfblip 01}{\\pict\\dibitmap0 01}b}") << QSizeF()
                                          << QStringList {"an EMF picture", "a bitmap picture"};
    // A PNG signature followed by too little data does not decode; it is reported and leaves no
    // picture.
    QTest::newRow("broken PNG") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000}b}") << QSizeF()
                                << QStringList {"an unreadable picture"};
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSizeF, size);
    QFETCH(QStringList, lost);
    QTextDocument doc;
    const rtf::ReadReport report = rtf::read(rtf, &doc);
    QCOMPARE(report.lost, lost);
    // An empty size means no picture, so the text must be just "ab".
    if (size.isEmpty()) {
        QCOMPARE(blocksText(doc), QStringLiteral("ab"));
        return;
    }
    QCOMPARE(blocksText(doc), u"a\uFFFCb"_qs);
    // The image sits at position 1, between a and b.
    const QTextCharFormat f = formatAt(doc, 1);
    QVERIFY(f.isImageFormat());
    const QTextImageFormat image = f.toImageFormat();
    QCOMPARE(QSizeF(image.width(), image.height()), size);
    // The file itself is kept, so that saving does not convert it.
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QCOMPARE(resource.typeId(), QMetaType::QByteArray);
    // The stored bytes still decode to the 4 by 3 original, whatever size the picture is shown at.
    QCOMPARE(QImage::fromData(resource.toByteArray()).size(), QSize(4, 3));
}

void TestRtfReader::lostContent_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("lost");

    // Font tables and \generator are dropped without counting as lost.
    QTest::newRow("nothing lost") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}a}") << QStringList();
    // \header and \headerl give one entry between them: each kind is reported once, in the order
    // first met.
    QTest::newRow("header and footnote")
        << QByteArray("{\\rtf1{\\header h}a{\\footnote f}{\\headerl h}}")
        << QStringList {"a page header or footer", "a footnote"};
    // The shape is reported even though \shprslt holds text.
    QTest::newRow("shape") << QByteArray("{\\rtf1 {\\shp{\\*\\shpinst x}{\\shprslt shown}}}") << QStringList {"a drawing shape"};
}

void TestRtfReader::lostContent()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, lost);
    QTextDocument doc;
    QCOMPARE(rtf::read(rtf, &doc).lost, lost);
}

void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("isRtf");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QString>("text");

    QTest::newRow("well formed") << QByteArray("{\\rtf1 a}") << true << true << "a";
    QTest::newRow("leading white space") << QByteArray(" \r\n\t{\\rtf1 a}") << true << true << "a";
    // The 12 bytes include the NUL after the CRLF, which still counts as trailing white space.
    QTest::newRow("white space after the final brace") << QByteArray("{\\rtf1 a}\r\n\0", 12) << true << true << "a";
    QTest::newRow("junk before the brace") << QByteArray("xx{\\rtf1 a}") << false << false << "";
    // Text after the final brace is ignored but makes the file not well formed.
    QTest::newRow("junk after the final brace") << QByteArray("{\\rtf1 a}junk{b}") << true << false << "a";
    // The extra closing brace ends reading, so c is lost.
    QTest::newRow("extra closing brace") << QByteArray("{\\rtf1 a{b}}}c") << true << false << "ab";
    // What is still open at the end of the input is kept.
    QTest::newRow("missing final brace") << QByteArray("{\\rtf1 a\\par {\\b b") << true << false << "a\nb";
    QTest::newRow("empty file") << QByteArray() << false << false << "";
    QTest::newRow("plain text") << QByteArray("Hello, world") << false << false << "";
    QTest::newRow("lone control word") << QByteArray("\\par") << false << false << "";
    // {\rtf alone is enough to count as RTF.
    QTest::newRow("header only") << QByteArray("{\\rtf") << true << false << "";
    QTest::newRow("\\u at the very end") << QByteArray("{\\rtf1 a\\u") << true << false << "a";
    QTest::newRow("\\u with a number at the very end") << QByteArray("{\\rtf1 a\\u233") << true << false << u"aé"_qs;
    QTest::newRow("backslash at the very end") << QByteArray("{\\rtf1 a\\") << true << false << "a";
    QTest::newRow("\\' at the very end") << QByteArray("{\\rtf1 a\\'") << true << false << "a";
    // A \bin count past the end of the input drops the data.
    QTest::newRow("\\bin longer than the input") << QByteArray("{\\rtf1 a\\bin100 xyz}") << true << false << "a";
    // A negative \bin count reads no data and does not count as malformed.
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << true << true << "ab";
    // A 40-letter control word and, in the next row, a 12-digit number are too long; the text
    // after them is kept but the file is marked malformed.
    QTest::newRow("over-long control word") << "{\\rtf1 \\" + QByteArray(40, 'b') + " x}" << true << false << "x";
    QTest::newRow("over-long number") << QByteArray("{\\rtf1 \\fs123456789012 x}") << true << false << "x";
    // A parameter beyond int range gives U+FFFD and marks the file malformed; the ? fallback is
    // still skipped.
    QTest::newRow("number beyond int") << QByteArray("{\\rtf1 \\u9999999999 ?x}") << true << false << u"\uFFFDx"_qs;
    // The text after \*\foo is kept, while the group after the second \* is dropped; both \* count
    // as malformed.
    QTest::newRow("\\* in the document group") << QByteArray("{\\rtf1 a\\*\\foo b\\*{c}d}") << true << false << "abd";
    QTest::newRow("extreme numbers") << QByteArray("{\\rtf1 {\\*\\pn\\pnlvl-2147483648}\\ilvl2147483647\\u-2147483648 ?"
                                               "\\fi-2147483648\\li2147483647\\uc2147483647 a\\par}")
                                  << true << true << u"\uFFFDa"_qs;
    // A destination word in the document group does not hide the following text.
    QTest::newRow("destination word in the document group") << QByteArray("{\\rtf1 \\pict a}") << true << true << "a";
    // 100000 levels are more than the reader takes: the deep x is dropped and reported as content
    // nested too deeply, while the y after the groups is kept.
    QTest::newRow("100 000 nested groups") << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}" << true
                                           << false << "y";
    QTest::newRow("100 000 unclosed groups") << "{\\rtf1 a" + QByteArray(100000, '{') + "x" << true << false << "a";
    // 5000 levels stay within the limit and are read in full.
    QTest::newRow("deep but allowed") << "{\\rtf1 " + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "y}" << true << true
                                      << "xy";
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, isRtf);
    QFETCH(bool, wellFormed);
    QFETCH(QString, text);
    QTextDocument doc;
    // The old content shows that reading clears the document even when the input is not RTF.
    doc.setPlainText(QStringLiteral("old content"));
    const rtf::ReadReport report = rtf::read(rtf, &doc);
    QCOMPARE(report.isRtf, isRtf);
    QCOMPARE(report.wellFormed, wellFormed);
    QCOMPARE(blocksText(doc), text);
    // Only the deep-nesting row also checks the report's lost list.
    if (QByteArrayView(QTest::currentDataTag()).startsWith("100 000 nested"))
        QCOMPARE(report.lost, QStringList {"content nested too deeply"});
}

void TestRtfReader::readingReplacesContentAndLeavesNoUndo()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("typed"));
    // The typed text makes an undo step that reading must remove.
    QVERIFY(doc.isUndoAvailable());
    rtf::read("{\\rtf1 \\b first\\par second}", &doc);
    QCOMPARE(blocksText(doc), QStringLiteral("first\nsecond"));
    QVERIFY(doc.isUndoRedoEnabled());
    // Undo stays enabled, but neither the old typing nor the read is on the undo stack.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(!doc.isRedoAvailable());

    // A document with undo turned off keeps it off after reading.
    doc.setUndoRedoEnabled(false);
    rtf::read("{\\rtf1 third}", &doc);
    QCOMPARE(blocksText(doc), QStringLiteral("third"));
    QVERIFY(!doc.isUndoRedoEnabled());
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
