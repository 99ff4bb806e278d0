/*
 * Drives RichTextBox through its public API and checks it against Qt's own reading of the same
 * QTextDocument. It covers text positions, where each paragraph or line break counts as CR LF, and
 * the cached Text() under edits, undo and redo. It also covers selection and format setters,
 * loading and saving, key and mouse signals, hit testing, paged printing through formatRange and
 * PageLayout, and the scroll bars. The helpers in the anonymous namespace work out expected values
 * on their own, by counting characters of the raw document, so each check compares the box with a
 * reading that does not go through the box. QtTest calls init before every test function, giving
 * each one a fresh temporary folder.
 */
#include "platform/rich_text_box.h"
#include "platform/rich_text_box_layout.h"
#include "platform/rich_text_box_print.h"
#include "platform/rich_text_box_scroll_bar.h"

#include "platform/screen.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <memory>
#include <tuple>

namespace {

// The document character Qt uses for a line break inside a paragraph (U+2028); the box's text
// counts it, like a paragraph break, as two characters.
const QChar lineSeparator(QChar::LineSeparator);

// Text() as the contract defines it, for a source where '\n' is a paragraph break and U+2028 a
// line break, each one character of the document.
QString withCrLf(QString source)
{
    // Paragraph breaks first, then line breaks; both become CR LF, so "ab\ncd" gives "ab\r\ncd",
    // six characters against the source's five.
    source.replace(u'\n', QStringLiteral("\r\n"));
    source.replace(lineSeparator, QStringLiteral("\r\n"));
    return source;
}

// Drops every whitespace character, so text drawn in runs that split at any space can still be
// compared with the source.
QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The text position of a document position, counted character by character.
qsizetype countedTextPosition(const QString &source, qsizetype docPos)
{
    // Starts at docPos and adds one for each break before it, because a break is one document
    // character but two text characters. For "ab\ncd", document position 4 (the d) has one break
    // before it and gives 5, where d sits in "ab\r\ncd".
    qsizetype pos = docPos;
    for (qsizetype i = 0; i < docPos; ++i) {
        if (source[i] == u'\n' || source[i] == lineSeparator)
            ++pos;
    }
    return pos;
}

// The document's content read block by block, with CR LF for every break.
QString documentText(const QTextDocument *doc)
{
    // Reads block by block rather than through the box, so it is a reference for Text() that does
    // not depend on the box's cache; the join puts CR LF only between blocks, none after the last.
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines << block.text().replace(lineSeparator, QStringLiteral("\r\n"));
    return lines.join(QStringLiteral("\r\n"));
}

// The format of the character that starts at text position textPos. A QTextCursor reports the
// format of the character before it, hence one past the converted document position.
QTextCharFormat formatAt(const RichTextBox &box, qsizetype textPos)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(int(box.toDocumentPosition(textPos)) + 1);
    return cursor.charFormat();
}

// Start first, then length: the selStart test shows that setting the start collapses the
// selection, so the other order would lose the length.
void select(RichTextBox &box, qsizetype start, qsizetype length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, and the comparison that uses it then fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads rtf, written to path first, into box, and shows the box at size.
bool showLoaded(RichTextBox &box, const QString &path, const QByteArray &rtf, QSize size)
{
    // Short-circuits, so LoadFile is not called when writing fails. The box is sized and shown
    // only after loading, and the result waits for the window to be exposed, so layout and hit
    // tests run on real geometry.
    if (!writeFile(path, rtf) || !box.LoadFile(path).opened)
        return false;
    box.resize(size);
    box.show();
    return QTest::qWaitForWindowExposed(&box);
}

// What the box's key signals carried, in the order they came.
struct KeyRecord
{
    // Code and shift state of each KeyDown.
    QList<QPair<int, int>> downs;
    // Character of each KeyPress.
    QList<int> presses;
    // Code and shift state of each KeyUp.
    QList<QPair<int, int>> ups;
};

void record(RichTextBox &box, KeyRecord &keys)
{
    // The signals pass the code by reference, so a handler can change it (keyDownSwallowed does);
    // these lambdas only read it. The box is the context object, so the connections go when the
    // box does.
    QObject::connect(&box, &RichTextBox::KeyDown, &box,
                     [&keys](int &code, int shift) { keys.downs.append({code, shift}); });
    QObject::connect(&box, &RichTextBox::KeyPress, &box, [&keys](int &ascii) { keys.presses.append(ascii); });
    QObject::connect(&box, &RichTextBox::KeyUp, &box,
                     [&keys](int code, int shift) { keys.ups.append({code, shift}); });
}

// A page that keeps the text drawn on it, whatever the clip hides.
class RecordedPage : public QPaintDevice
{
public:
    // Every text item drawn so far, joined with no separator.
    QString text() const { return m_engine.text; }

    // A const method that hands out the engine; m_engine is mutable for this reason.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Reports a letter page at 100 dpi: 850 by 1100 pixels, 8.5 by 11 inches. At 1440 twips per
    // inch, a one-inch margin given in twips is 100 pixels here.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 850;
        case PdmHeight:
            return 1100;
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 100;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // Any depth of colour; the engine keeps no pixels.
            return INT_MAX;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the ratio times devicePixelRatioFScale(), so returning that
            // scale itself gives a ratio of exactly 1.
            return int(devicePixelRatioFScale());
        default:
            // Every other metric, the unscaled pixel ratio among them, is 1.
            return 1;
        }
    }

private:
    // Accepts every drawing call and keeps only the text of text items, so neither clipping nor
    // painter state hides what was drawn. AllFeatures lets QPainter hand its calls straight to
    // these overrides.
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        // Items arrive in drawing order, so text() reads back a page in the order it was drawn.
        void drawTextItem(const QPointF &, const QTextItem &item) override { text += item.text(); }
        Type type() const override { return User; }
        // What drawTextItem has gathered; read through RecordedPage::text().
        QString text;
    };
    // Mutable because paintEngine() is const and must return a non-const engine.
    mutable Engine m_engine;
};

// A recorded page of a very fine device: at its resolution a note of some hundred KB runs past
// 2^25 device pixels, where the layout's fixed point heights overflow (and it stalls long before).
class FinePage : public RecordedPage
{
public:
    // A text height of 12960 twips, nine inches, is 360000 device pixels at this resolution, so 94
    // such pages pass 2^25 = 33554432.
    static constexpr int dpi = 40000;

protected:
    // Only the resolution changes; size, depth and the other metrics stay those of RecordedPage.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        default:
            return RecordedPage::metric(metric);
        }
    }
};

// A note with what a window of the print layout must carry over whole: numbered lists, a
// table, paragraphs of other sizes, spacing and alignment.
void fillWithFormattedText(QTextDocument &doc)
{
    // The cursor starts at the document's start, and every paragraph goes in as a new block, so
    // the first block of the document stays empty.
    QTextCursor cursor(&doc);
    for (int part = 0; part < 12; ++part) {
        QTextBlockFormat spaced;
        // Top margins cycle through 0, 4 and 8, and alignment alternates left and right, so
        // neighbouring windows of the layout meet different spacing.
        spaced.setTopMargin(part % 3 * 4);
        spaced.setBottomMargin(6);
        spaced.setAlignment(part % 2 ? Qt::AlignRight : Qt::AlignLeft);
        QTextCharFormat large;
        // Font sizes cycle through 10, 14, 18 and 22 points across the parts.
        large.setFontPointSize(10 + part % 4 * 4);
        for (int i = 0; i < 8; ++i) {
            cursor.insertBlock(spaced, large);
            cursor.insertText(QStringLiteral("Part %1, paragraph %2: some words to wrap over a line or two of "
                                             "the printed page, and some more words after them.")
                                  .arg(part)
                                  .arg(i));
        }
        // A block with default formats, so the list doesn't take the last paragraph's margins,
        // alignment or size.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextListFormat numbered;
        numbered.setStyle(part % 2 ? QTextListFormat::ListDecimal : QTextListFormat::ListUpperRoman);
        // Thirty items per list, long enough for a list to run across a page break. The decimal
        // and roman styles alternate by part.
        QTextList *list = cursor.createList(numbered);
        for (int i = 0; i < 30; ++i) {
            if (i > 0)
                cursor.insertBlock();
            list->add(cursor.block());
            cursor.insertText(QStringLiteral("item %1 of list %2").arg(i).arg(part));
        }
        // Parts 0, 4 and 8 also end with a table of four rows and two columns.
        if (part % 4 == 0) {
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            QTextTable *table = cursor.insertTable(4, 2);
            for (int cell = 0; cell < 8; ++cell) {
                // Cell n is at row n / 2 and column n % 2. Afterwards the cursor moves to the
                // document's end, out of the table, before the next part adds blocks.
                cursor = table->cellAt(cell / 2, cell % 2).firstCursorPosition();
                cursor.insertText(QStringLiteral("cell %1 of table %2").arg(cell).arg(part));
            }
            // Without this the next part's paragraphs would land inside the last cell.
            cursor.movePosition(QTextCursor::End);
        }
    }
}

// The character formats that selFormats checks one at a time: apply() sets each one and has()
// recognises it.
enum class Format { Color, Bold, Italic, StrikeThru, Underline, FontName, FontSize };

void apply(RichTextBox &box, Format format)
{
    switch (format) {
    case Format::Color:
        // Colours are passed as 0x00BBGGRR, so 0x00336699 means red 0x99, green 0x66, blue 0x33,
        // as has() expects.
        return box.setSelColor(0x00336699);
    case Format::Bold:
        return box.setSelBold(true);
    case Format::Italic:
        return box.setSelItalic(true);
    case Format::StrikeThru:
        return box.setSelStrikeThru(true);
    case Format::Underline:
        return box.setSelUnderline(true);
    case Format::FontName:
        return box.setSelFontName(QStringLiteral("Courier New"));
    case Format::FontSize:
        return box.setSelFontSize(18);
    }
}

// True when the format carries the value that apply() sets for the same Format; any other value,
// including none, counts as absent.
bool has(const QTextCharFormat &f, Format format)
{
    switch (format) {
    case Format::Color:
        return f.foreground().color() == QColor(0x99, 0x66, 0x33);
    case Format::Bold:
        return f.fontWeight() == QFont::Bold;
    case Format::Italic:
        return f.fontItalic();
    case Format::StrikeThru:
        return f.fontStrikeOut();
    case Format::Underline:
        return f.fontUnderline();
    case Format::FontName:
        // The family list must be exactly that one name, not merely contain it.
        return f.fontFamilies().toStringList() == QStringList{QStringLiteral("Courier New")};
    case Format::FontSize:
        return f.fontPointSize() == 18;
    }
    // Not reached for the listed enumerators; it keeps every path returning a value.
    return false;
}

// Every position of the box both ways, and the text's length, against a count over the
// document's own characters; first those from docFrom on, then all.
void comparePositions(const RichTextBox &box, int docFrom)
{
    // toRawText keeps U+2029 for paragraph breaks and U+2028 for line breaks; turning the first
    // into '\n' gives the source form that countedTextPosition reads.
    QString source = box.document()->toRawText();
    source.replace(QChar::ParagraphSeparator, u'\n');
    // Clamped to the document, so a docFrom past the end checks only the end position before the
    // full pass.
    docFrom = qBound(0, docFrom, int(source.size()));
    for (qsizetype doc : {qsizetype(docFrom), qsizetype(0)}) {
        for (qsizetype text = countedTextPosition(source, doc); doc <= source.size(); ++doc) {
            QCOMPARE(box.toTextPosition(doc), text);
            QCOMPARE(box.toDocumentPosition(text), doc);
            if (doc < source.size())
                text += source[doc] == u'\n' || source[doc] == lineSeparator ? 2 : 1;
        }
    }
    // The text length is the text position of the document's end.
    QCOMPARE(box.TextLength(), countedTextPosition(source, source.size()));
}

// How scrollBarsDrawTheirState disturbs a scroll bar before comparing its drawing with a stock
// QScrollBar.
enum class BarChange { Scrolled, MoreText, Resized, Disabled, Recoloured };

// The edits positionsAfterEditsNearConverted makes right after a range of paragraphs has had its
// positions converted.
enum class Edit { Type, Enter, JoinParagraphs, LineBreak, ReplaceAcross, Bold, Bullets, Undo, Redo, SetText, LoadFile };

} // namespace

// Lets QFETCH carry these enums as columns of test data.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(BarChange)

class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void positions_data();
    void positions();
    void textFollowsEdits();
    void textFollowsUndoAndRedo_data();
    void textFollowsUndoAndRedo();
    void positionsAfterEditsNearConverted_data();
    void positionsAfterEditsNearConverted();
    void changeFormatsKeepsTheText();
    void textWithoutPairKerning();
    void setTextLineBreaks_data();
    void setTextLineBreaks();
    void setTextReplacesFormattingAndUndo();
    void selStart_data();
    void selStart();
    void selText_data();
    void selText();
    void selFormats_data();
    void selFormats();
    void find_data();
    void find();
    void selBullet_data();
    void selBullet();
    void bulletsOverALongNote();
    void backColor();
    void loadFile_data();
    void loadFile();
    void loadFileUnreadable_data();
    void loadFileUnreadable();
    void saveFile();
    void saveFileIntoMissingFolder();
    void keyDown_data();
    void keyDown();
    void keyDownSwallowed();
    void keyPress_data();
    void keyPress();
    void keyPressChanged_data();
    void keyPressChanged();
    void mouseDown_data();
    void mouseDown();
    void mouseMoveAndClick();
    void editedByUser_data();
    void editedByUser();
    void notEditedByApi();
    void clipboardPlainTextOnly();
    void noContextMenu();
    void charFromPos_data();
    void charFromPos();
    void charFromPosAgreesWithQtsHitTest();
    void formatRange_data();
    void formatRange();
    void formatRangeDrawsInsideTheRectangle();
    void formatRangePastTheLayoutsReach();
    void printWindowsChangeNothing();
    void scrollBarsDrawTheirState_data();
    void scrollBarsDrawTheirState();
    void sidewaysScrollBarOnlyForHiddenContent();
    void sizesInTwips();
    void mousePointer();
    void largeDocument();

private:
    // Replaced by init() before each test function; replacing it destroys the previous folder and
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRichTextBox::initTestCase()
{
    // Test mode keeps QStandardPaths lookups away from the user's own folders for the whole run.
    QStandardPaths::setTestModeEnabled(true);
}

void TestRichTextBox::init()
{
    // A new folder for each test function, so file names such as note.rtf can't clash between
    // tests.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRichTextBox::positions_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("one line") << QStringLiteral("hello");
    QTest::newRow("paragraphs") << QStringLiteral("ab\ncd\nef");
    QTest::newRow("line separator") << QStringLiteral("ab") + lineSeparator + QStringLiteral("cd\nef");
    QTest::newRow("empty paragraphs") << QStringLiteral("\n\nx\n\n");
    // Breaks side by side and at the end: "a\n", two U+2028, "\nb", U+2028 gives "a", four CR LF
    // pairs, "b" and one more CR LF.
    QTest::newRow("breaks of both kinds in a row")
        << QStringLiteral("a\n") + lineSeparator + lineSeparator + QStringLiteral("\nb") + lineSeparator;
    // An empty note: Text is empty, TextLength is 0, and position 0 maps to 0 both ways.
    QTest::newRow("empty") << QString();
}

void TestRichTextBox::positions()
{
    QFETCH(QString, source);
    RichTextBox box;
    box.setText(source);
    const QString expected = withCrLf(source);

    // Checked before anything reads Text(), so the length must come from the box's own count, not
    // from a built string.
    QCOMPARE(box.TextLength(), expected.size());
    // Read before Text() is ever built, then again from it.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            // Past the last character charAt gives a null QChar.
            QCOMPARE(box.charAt(i), i < expected.size() ? expected[i] : QChar());
            // Lengths 0 to 3 from every start, including starts on the LF of a pair and ranges
            // that run past the end, where textMid must clip as QString::mid does.
            for (qsizetype n = 0; n <= 3; ++n)
                QCOMPARE(box.textMid(i, n), expected.mid(i, n));
        }
        // A negative length reads to the end, as QString::mid does.
        QCOMPARE(box.textMid(1, -1), expected.mid(1));
        QCOMPARE(box.Text(), expected);
    }
    // Every document position maps to the counted text position and back: in "ab\ncd", document 3
    // is text 4, and text 4 is document 3.
    for (qsizetype doc = 0; doc <= source.size(); ++doc) {
        const qsizetype text = countedTextPosition(source, doc);
        QCOMPARE(box.toTextPosition(doc), text);
        QCOMPARE(box.toDocumentPosition(text), doc);
    }
    // Between the CR and the LF of a break is the break itself.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // Text position i is the LF of a pair. Going to the document and back lands on i - 1, the
        // CR, because both are one document character: in "a\r\nb", text 2 gives document 1, which
        // gives text 1.
        if (expected[i] == u'\n')
            QCOMPARE(box.toTextPosition(box.toDocumentPosition(i)), i - 1);
    }
}

void TestRichTextBox::textFollowsEdits()
{
    RichTextBox box;
    // Starts with both kinds of break, so the cached text holds CR LF pairs from each.
    box.setText(QStringLiteral("first\nsecond") + lineSeparator + QStringLiteral("third"));
    // The first Text() builds the cache that every edit below must keep current.
    QCOMPARE(box.Text(), documentText(box.document()));

    // Each edit patches the cached text; every step must match a fresh reading.
    QRandomGenerator random(20240601);
    // Pieces with CR LF, a bare line separator, a run of several paragraphs, and an empty string,
    // which just deletes the selection.
    const QStringList pieces = {QStringLiteral("x"), QStringLiteral("\r\n"), QString(lineSeparator),
                                QStringLiteral("word "), QStringLiteral("a\nb\nc"), QString()};
    for (int step = 0; step < 300; ++step) {
        const qsizetype length = box.TextLength();
        // A start anywhere from 0 to the length inclusive, which may fall between a CR and its LF.
        const qsizetype start = random.bounded(int(length + 1));
        // Up to six characters, never past the end of the text.
        select(box, start, random.bounded(int(qMin<qsizetype>(length - start, 6) + 1)));
        switch (random.bounded(5)) {
        case 0:
            box.setSelText(pieces[random.bounded(int(pieces.size()))]);
            break;
        case 1:
            QTest::keyClick(&box, Qt::Key_Backspace);
            break;
        case 2:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case 3:
            // Undo directly on the document, bypassing the keyboard, so the cache has to follow a
            // change the box did not start.
            box.document()->undo();
            break;
        default:
            // Two characters typed, each its own key event.
            QTest::keyClicks(&box, QStringLiteral("ab"));
            break;
        }
        // Compared after every step, so a wrong patch is caught at the step that made it and not
        // later.
        QCOMPARE(box.Text(), documentText(box.document()));
        QCOMPARE(box.TextLength(), box.Text().size());
        // The paragraph and line break index followed as well.
        QString source = box.document()->toRawText();
        source.replace(QChar::ParagraphSeparator, u'\n');
        for (int probe = 0; probe < 4; ++probe) {
            // Four random document positions per step, with the counted text position as the
            // expected value both ways.
            const qsizetype doc = random.bounded(int(source.size() + 1));
            QCOMPARE(box.toTextPosition(doc), countedTextPosition(source, doc));
            QCOMPARE(box.toDocumentPosition(countedTextPosition(source, doc)), doc);
        }
    }
}

void TestRichTextBox::textFollowsUndoAndRedo_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("bulleted"); // the first paragraphs made bullets
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<int>("key");
    // Shopping, two empty bullets, then bread: the deletion runs from the first empty bullet
    // into "bread".
    const QString shopping = QStringLiteral("Shopping\n\n\nbread\n");
    // Text is "Shopping", CR LF, CR LF, CR LF, "bread", CR LF. Start 10 with length 6 covers the
    // breaks that end the two empty paragraphs and the "br" of "bread".
    QTest::newRow("bullets, Delete") << shopping << 3 << qsizetype(10) << qsizetype(6) << int(Qt::Key_Delete);
    QTest::newRow("bullets, Backspace") << shopping << 3 << qsizetype(10) << qsizetype(6) << int(Qt::Key_Backspace);
    // The line break in "Shop" adds one more text character before everything, so start 12 falls
    // where 10 did in the rows above.
    QTest::newRow("bullets and a line break")
        << QStringLiteral("Shop") + lineSeparator + QStringLiteral("ping\n\n\nbread\n") << 3 << qsizetype(12)
        << qsizetype(6) << int(Qt::Key_Delete);
    // The same deletion with no list, for comparison.
    QTest::newRow("no bullets") << shopping << 0 << qsizetype(10) << qsizetype(6) << int(Qt::Key_Delete);
}

// Undo and redo from the keyboard leave Text and the positions matching the notes, also where
// Qt's report of what changed does not add up (paragraphs put back into a list).
void TestRichTextBox::textFollowsUndoAndRedo()
{
    QFETCH(QString, source);
    QFETCH(int, bulleted);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(int, key);
    RichTextBox box;
    box.setText(source);
    if (bulleted > 0) {
        // The selection runs from 0 to where paragraph number bulleted - 1 begins, in text
        // positions.
        select(box, 0, box.toTextPosition(box.document()->findBlockByNumber(bulleted - 1).position()));
        box.setSelBullet(true);
    }
    // Read once, as the link colouring does after every key: from now on the text is patched.
    QCOMPARE(box.Text(), documentText(box.document()));
    // The row's selection, then one key that deletes it through the keyboard path.
    select(box, start, length);
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.Text(), documentText(box.document()));

    // Checks Text, TextLength and every position both ways against fresh readings. Then "bread"
    // must be found and selected at its text position, which only works if the index of breaks is
    // right.
    const auto matches = [&box] {
        const QString text = documentText(box.document());
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.TextLength(), text.size());
        QString raw = box.document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, u'\n');
        for (qsizetype doc = 0; doc <= raw.size(); ++doc) {
            QCOMPARE(box.toTextPosition(doc), countedTextPosition(raw, doc));
            QCOMPARE(box.toDocumentPosition(countedTextPosition(raw, doc)), doc);
        }
        const qsizetype bread = text.indexOf(QLatin1String("bread"));
        QVERIFY(bread >= 0);
        select(box, bread, 5);
        QCOMPARE(box.SelText(), QStringLiteral("bread"));
    };
    // Ctrl+Z puts back the deleted text; after that the state must match the source exactly.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    matches();
    // A QCOMPARE inside the lambda only returns from the lambda, so a failure there is caught here
    // before more keys pile on.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.Text(), withCrLf(source));
    // Ctrl+Y redoes the deletion, and a second undo must reach the same state as the first.
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box.Text(), documentText(box.document()));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    matches();
}

void TestRichTextBox::positionsAfterEditsNearConverted_data()
{
    // The paragraphs 30 to 89 have just been converted when the edit comes; -1 is the end.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("paragraph");
    // Paragraph 50 lies inside the converted range, 30 is its first paragraph, 10 lies before it,
    // and -1 stands for the note's last paragraph, after it.
    QTest::newRow("typing in a converted paragraph") << Edit::Type << 50;
    QTest::newRow("typing in the first converted paragraph") << Edit::Type << 30;
    QTest::newRow("typing before them") << Edit::Type << 10;
    QTest::newRow("typing after them, at the end") << Edit::Type << -1;
    QTest::newRow("paragraph break in a converted paragraph") << Edit::Enter << 50;
    QTest::newRow("paragraph break before them") << Edit::Enter << 10;
    // 89 is the last converted paragraph, so the new break falls on the range's edge.
    QTest::newRow("paragraph break in the last one") << Edit::Enter << 89;
    QTest::newRow("paragraphs joined") << Edit::JoinParagraphs << 50;
    // Backspace at the start of paragraph 30 joins it to 29, which lies outside the range.
    QTest::newRow("paragraph joined to the one before them") << Edit::JoinParagraphs << 30;
    QTest::newRow("line break typed") << Edit::LineBreak << 50;
    QTest::newRow("line break before them") << Edit::LineBreak << 10;
    // The selection runs from offset 3 of paragraph 48 to offset 3 of paragraph 52, across four
    // paragraph breaks.
    QTest::newRow("paragraphs replaced by a word") << Edit::ReplaceAcross << 48;
    QTest::newRow("bold across paragraphs") << Edit::Bold << 48;
    QTest::newRow("bullets") << Edit::Bullets << 48;
    QTest::newRow("undo of new paragraphs") << Edit::Undo << 50;
    QTest::newRow("redo of new paragraphs") << Edit::Redo << 50;
    // Both replace the whole note with 300 short paragraphs, more than the 100 there were.
    QTest::newRow("Text written") << Edit::SetText << 50;
    QTest::newRow("file loaded") << Edit::LoadFile << 50;
}

void TestRichTextBox::positionsAfterEditsNearConverted()
{
    QFETCH(Edit, edit);
    QFETCH(int, paragraph);
    QString source;
    // A hundred paragraphs of different lengths ("Paragraph i " and i % 13 x's). From number 3 on,
    // every seventh holds a line break and "more", so breaks of both kinds fall inside and around
    // the converted range.
    for (int i = 0; i < 100; ++i) {
        source += QStringLiteral("Paragraph %1 ").arg(i) + QString(i % 13, u'x');
        if (i % 7 == 3)
            source += lineSeparator + QStringLiteral("more");
        source += u'\n';
    }
    // New content whose paragraphs lie elsewhere than the converted ones.
    QString replacement;
    for (int i = 0; i < 300; ++i)
        replacement += QStringLiteral("new %1\n").arg(i);
    // Saved by another box that is gone before the test box exists, so LoadFile reads a file this
    // box never wrote.
    const QString path = m_dir->filePath(QStringLiteral("other.rtf"));
    {
        RichTextBox other;
        other.setText(replacement);
        QVERIFY(other.SaveFile(path));
    }
    RichTextBox box;
    box.setText(source);
    const QTextDocument *doc = box.document();
    // Text position of an offset into paragraph number, or into the last paragraph for -1, counted
    // on source. The offset is capped at the paragraph's end, so a short paragraph stays in range.
    const auto textAt = [&](int number, int offset) {
        const QTextBlock block = number < 0 ? doc->lastBlock() : doc->findBlockByNumber(number);
        return countedTextPosition(source, block.position() + qMin(offset, block.length() - 1));
    };
    // at is where typing, breaks and selections begin; acrossTo, four paragraphs on, is where the
    // selections end.
    const qsizetype at = textAt(paragraph, 3);
    const qsizetype acrossTo = textAt(paragraph + 4, 3);
    // Undo and redo take back or bring back a paragraph break typed before the conversions.
    if (edit == Edit::Undo || edit == Edit::Redo) {
        // Types "new" and two paragraph breaks at the row's position; for Redo one step is undone
        // again, so there is something to redo. source is then read again to match the edited
        // note.
        box.setSelStart(at);
        QTest::keyClicks(&box, QStringLiteral("new"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Return);
        if (edit == Edit::Redo)
            box.document()->undo();
        source = box.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    }
    // Document positions of paragraphs 30 and 90. Every position of paragraphs 30 to 89 goes to
    // text and back, which is the conversion the edit follows.
    const int convertedFrom = doc->findBlockByNumber(30).position();
    const int convertedTo = doc->findBlockByNumber(90).position();
    for (int pos = convertedFrom; pos < convertedTo; ++pos)
        QCOMPARE(box.toDocumentPosition(box.toTextPosition(pos)), pos);
    // Read here, so the text is cached before the edit that must patch it.
    const QString before = box.Text();

    switch (edit) {
    case Edit::Type:
        box.setSelStart(at);
        QTest::keyClicks(&box, QStringLiteral("typed"));
        break;
    case Edit::Enter:
        box.setSelStart(at);
        QTest::keyClick(&box, Qt::Key_Return);
        break;
    case Edit::JoinParagraphs:
        // Backspace at the very start of the paragraph removes the break before it, joining two
        // paragraphs.
        box.setSelStart(textAt(paragraph, 0));
        QTest::keyClick(&box, Qt::Key_Backspace);
        break;
    case Edit::LineBreak:
        box.setSelStart(at);
        box.setSelText(QString(lineSeparator));
        break;
    case Edit::ReplaceAcross:
        select(box, at, acrossTo - at);
        box.setSelText(QStringLiteral("word"));
        break;
    case Edit::Bold:
        select(box, at, acrossTo - at);
        box.setSelBold(true);
        break;
    case Edit::Bullets:
        select(box, at, acrossTo - at);
        box.setSelBullet(true);
        break;
    case Edit::Undo:
        box.document()->undo();
        break;
    case Edit::Redo:
        box.document()->redo();
        break;
    case Edit::SetText:
        box.setText(replacement);
        break;
    case Edit::LoadFile:
        QVERIFY(box.LoadFile(path).opened);
        break;
    }
    // Bold and bullets leave the characters as they were, so only the other edits must change
    // Text.
    QVERIFY(box.Text() != before || edit == Edit::Bold || edit == Edit::Bullets);
    // Positions from the old converted range on first, then all. After SetText or LoadFile that
    // range may not exist, and comparePositions clamps the start into the new note.
    comparePositions(box, convertedFrom);
    QCOMPARE(box.Text(), documentText(doc));
}

void TestRichTextBox::changeFormatsKeepsTheText()
{
    const QString source = QStringLiteral("one www.a.b\ntwo") + lineSeparator + QStringLiteral("three\n\nfour www.c.d");
    RichTextBox box;
    box.setText(source);
    // Known positions near both ends, and the text, before the change.
    QCOMPARE(box.toTextPosition(3), 3);
    // No break in the last two characters, so two before the end is the same distance from the end
    // in both counts.
    QCOMPARE(box.toDocumentPosition(box.TextLength() - 2), source.size() - 2);
    QCOMPARE(box.Text(), withCrLf(source));
    // Counted from here: a change of formats must not raise it, and the typing at the end must
    // raise it once.
    QSignalSpy edited(&box, &RichTextBox::EditedByUser);

    QTextCharFormat red;
    red.setForeground(Qt::red);
    // changeFormats runs the lambda; the checks after it require Text and every position to come
    // out as before, with no user edit reported.
    box.changeFormats([&box, &red] {
        QTextCursor cursor(box.document());
        // Over paragraph and line breaks, and twice over the same place.
        for (const auto &[from, to] : {std::pair {2, 14}, {10, 20}, {19, 21}}) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(red);
        }
    });
    QCOMPARE(edited.count(), 0);
    QCOMPARE(box.Text(), withCrLf(source));
    comparePositions(box, 0);
    // Document position 13 lies inside the first range, 2 to 14; the cursor reports the character
    // before it, at 12.
    QTextCursor at(box.document());
    at.setPosition(13);
    QCOMPARE(at.charFormat().foreground().color(), QColor(Qt::red));

    // Typing afterwards is followed as before.
    box.setSelStart(box.TextLength());
    QTest::keyClicks(&box, QStringLiteral("!"));
    // Typing after changeFormats is reported once and appends to the cached text.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(box.Text(), withCrLf(source) + u'!');
    comparePositions(box, 0);
}

void TestRichTextBox::textWithoutPairKerning()
{
    const QString path = m_dir->filePath(QStringLiteral("fonts.rtf"));
    // Text in two fonts and sizes, one of them bold, loaded from rich text.
    QVERIFY(writeFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                            "\\f0\\fs24 AVATAR \\f1\\fs40\\b To WAVE\\par}"));
    RichTextBox box;
    QVERIFY(box.LoadFile(path).opened);
    // Looks at each fragment's font, then at the document's default font; kerning on in any of
    // them makes the result true.
    const auto kernedSomewhere = [&box] {
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().font().kerning())
                    return true;
            }
        }
        return box.document()->defaultFont().kerning();
    };
    QVERIFY(!kernedSomewhere());
    // The control's font changes; the text stays unkerned, on screen and on paper.
    box.setFont(QFont(QStringLiteral("Serif"), 15));
    QCOMPARE(box.document()->defaultFont().pointSize(), 15);
    QVERIFY(!kernedSomewhere());
    // A copy of the document must carry the unkerned default font as well.
    const std::unique_ptr<QTextDocument> printed(box.document()->clone());
    QVERIFY(!printed->defaultFont().kerning());
}

void TestRichTextBox::setTextLineBreaks_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb") << 2;
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb") << 2;
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb") << 2;
    // Lone CR, lone LF and CR LF each count as one break: a, empty, b, empty, c gives five
    // paragraphs, and each break reads back as CR LF.
    QTest::newRow("mixed, with empty lines") << QStringLiteral("a\r\n\rb\n\nc")
                                             << QStringLiteral("a\r\n\r\nb\r\n\r\nc") << 5;
    // A trailing break leaves an empty last paragraph, so two paragraphs, and Text ends in CR LF.
    QTest::newRow("trailing break") << QStringLiteral("a\r\n") << QStringLiteral("a\r\n") << 2;
}

void TestRichTextBox::setTextLineBreaks()
{
    QFETCH(QString, written);
    QFETCH(QString, text);
    QFETCH(int, paragraphs);
    RichTextBox box;
    box.setText(written);
    QCOMPARE(box.Text(), text);
    QCOMPARE(box.document()->blockCount(), paragraphs);
}

void TestRichTextBox::setTextReplacesFormattingAndUndo()
{
    RichTextBox box;
    box.setText(QStringLiteral("old"));
    select(box, 0, 3);
    // Bold, a bullet and typed text leave formatting, a list and an undo history for setText to
    // clear.
    box.setSelBold(true);
    box.setSelBullet(true);
    QTest::keyClicks(&box, QStringLiteral("typed"));
    QVERIFY(box.document()->isUndoAvailable());

    box.setText(QStringLiteral("new"));
    QCOMPARE(box.Text(), QStringLiteral("new"));
    // formatAt(box, 0) reads the "n" of the new text, which must not be bold.
    QVERIFY(!has(formatAt(box, 0), Format::Bold));
    QVERIFY(!box.document()->begin().textList());
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.SelStart(), 0);
}

void TestRichTextBox::selStart_data()
{
    QTest::addColumn<qsizetype>("written");
    QTest::addColumn<qsizetype>("read");
    QTest::newRow("inside") << qsizetype(3) << qsizetype(3);
    // Text 6 is the "e" after the CR LF at 4 and 5.
    QTest::newRow("after a break") << qsizetype(6) << qsizetype(6);
    QTest::newRow("the end") << qsizetype(9) << qsizetype(9);
    // Out-of-range starts are clamped: past the end to the length 9, negative to 0.
    QTest::newRow("past the end") << qsizetype(500) << qsizetype(9);
    QTest::newRow("negative") << qsizetype(-4) << qsizetype(0);
}

void TestRichTextBox::selStart()
{
    QFETCH(qsizetype, written);
    QFETCH(qsizetype, read);
    RichTextBox box;
    box.setText(QStringLiteral("abcd\r\nefg")); // 9 characters
    // Text positions 1 to 6 take "bcd", the CR LF pair and "e".
    select(box, 1, 6);
    QCOMPARE(box.SelText(), QStringLiteral("bcd\r\ne"));

    // Setting the start collapses the selection, whatever was selected.
    box.setSelStart(written);
    QCOMPARE(box.SelStart(), read);
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(box.SelText(), QString());
}

void TestRichTextBox::selText_data()
{
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    // The note is "plain BOLD plain" with BOLD bold.
    QTest::newRow("at the caret after bold text") << qsizetype(10) << qsizetype(0) << QStringLiteral("X")
                                                  << QStringLiteral("plain BOLDX plain") << true;
    QTest::newRow("at the caret after plain text") << qsizetype(3) << qsizetype(0) << QStringLiteral("X")
                                                   << QStringLiteral("plaXin BOLD plain") << false;
    // Replacing the whole bold word keeps bold for the Y: the new text takes the format of the
    // first character replaced, as the next row shows the other way round.
    QTest::newRow("replacing a bold selection") << qsizetype(6) << qsizetype(4) << QStringLiteral("Y")
                                                << QStringLiteral("plain Y plain") << true;
    // Positions 4 to 7 take "n BO", whose first character is plain, so Z is plain.
    QTest::newRow("replacing from plain into bold") << qsizetype(4) << qsizetype(4) << QStringLiteral("Z")
                                                    << QStringLiteral("plaiZLD plain") << false;
    // Each CR LF written becomes a new paragraph, so two more blocks.
    QTest::newRow("line breaks become paragraphs") << qsizetype(0) << qsizetype(0) << QStringLiteral("1\r\n2\r\n")
                                                   << QStringLiteral("1\r\n2\r\nplain BOLD plain") << false;
}

void TestRichTextBox::selText()
{
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, written);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    RichTextBox box;
    box.setText(QStringLiteral("plain BOLD plain"));
    select(box, 6, 4);
    box.setSelBold(true);
    select(box, start, length);
    // SelText reads the same slice as Text() does.
    QCOMPARE(box.SelText(), box.Text().mid(start, length));

    box.setSelText(written);
    QCOMPARE(box.Text(), text);
    // The caret ends just after the inserted text, counted in text characters: "1\r\n2\r\n" moves
    // it by 6.
    QCOMPARE(box.SelStart(), start + written.size());
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(has(formatAt(box, start), Format::Bold), bold);
    // One block plus one for each CR LF written.
    QCOMPARE(box.document()->blockCount(), 1 + int(written.count(QStringLiteral("\r\n"))));
}

void TestRichTextBox::selFormats_data()
{
    QTest::addColumn<Format>("format");
    QTest::newRow("colour") << Format::Color;
    QTest::newRow("bold") << Format::Bold;
    QTest::newRow("italic") << Format::Italic;
    QTest::newRow("strike-through") << Format::StrikeThru;
    QTest::newRow("underline") << Format::Underline;
    QTest::newRow("font name") << Format::FontName;
    QTest::newRow("font size") << Format::FontSize;
}

void TestRichTextBox::selFormats()
{
    QFETCH(Format, format);
    RichTextBox box;
    box.setText(QStringLiteral("abcdef"));

    // On a selection: exactly the selected characters.
    select(box, 1, 2);
    apply(box, format);
    // formatAt reads the character that starts at each position, so 1 and 2 are the selected b and
    // c.
    QVERIFY(!has(formatAt(box, 0), format));
    QVERIFY(has(formatAt(box, 1), format));
    QVERIFY(has(formatAt(box, 2), format));
    QVERIFY(!has(formatAt(box, 3), format));

    // With nothing selected: the text typed next, and nothing already there.
    box.setSelStart(5);
    apply(box, format);
    // With the caret at 5, applying touches no character already there: the e at 4 stays as it
    // was.
    QVERIFY(!has(formatAt(box, 4), format));
    // X goes in between e and f and carries the pending format; the f after it stays plain.
    QTest::keyClick(&box, Qt::Key_X);
    QCOMPARE(box.Text(), QStringLiteral("abcdexf"));
    QVERIFY(has(formatAt(box, 5), format));
    QVERIFY(!has(formatAt(box, 6), format));
}

void TestRichTextBox::find_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<qsizetype>("found");
    // "Visit www.Example.com\r\nor WWW.example.org"; www.Example.com at 6, WWW.example.org at 26.
    QTest::newRow("any case") << QStringLiteral("WWW.EXAMPLE") << qsizetype(0) << qsizetype(-1) << qsizetype(6);
    // Matches inside a word: "ampl" lies within "Example" at 12.
    QTest::newRow("inside a word") << QStringLiteral("ampl") << qsizetype(0) << qsizetype(-1) << qsizetype(12);
    QTest::newRow("from a start") << QStringLiteral("www.") << qsizetype(7) << qsizetype(-1) << qsizetype(26);
    QTest::newRow("at the start") << QStringLiteral("www.") << qsizetype(6) << qsizetype(-1) << qsizetype(6);
    // A match must end at or before end: "visit" ends at 5, so end 5 finds it and end 4 does not.
    QTest::newRow("ends at the end") << QStringLiteral("visit") << qsizetype(0) << qsizetype(5) << qsizetype(0);
    QTest::newRow("ends past the end") << QStringLiteral("visit") << qsizetype(0) << qsizetype(4) << qsizetype(-1);
    QTest::newRow("absent") << QStringLiteral("nowhere") << qsizetype(0) << qsizetype(-1) << qsizetype(-1);
    // CR LF is two characters in the search, so "comor" finds nothing, while "com\r\nor" matches
    // at 18.
    QTest::newRow("across a line break") << QStringLiteral("comor") << qsizetype(0) << qsizetype(-1) << qsizetype(-1);
    QTest::newRow("with the line break") << QStringLiteral("com\r\nor") << qsizetype(0) << qsizetype(-1)
                                         << qsizetype(18);
    // A start past the end finds nothing and leaves the selection alone.
    QTest::newRow("start past the end") << QStringLiteral("org") << qsizetype(99) << qsizetype(-1) << qsizetype(-1);
    // An empty search string finds nothing, not a match at the start.
    QTest::newRow("nothing to find") << QString() << qsizetype(0) << qsizetype(-1) << qsizetype(-1);
}

void TestRichTextBox::find()
{
    QFETCH(QString, what);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    QFETCH(qsizetype, found);
    RichTextBox box;
    box.setText(QStringLiteral("Visit www.Example.com\r\nor WWW.example.org"));
    select(box, 2, 3);

    // On success Find selects the match; on failure the earlier selection at 2 with length 3 must
    // stay.
    QCOMPARE(box.Find(what, start, end), found);
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        QCOMPARE(box.SelLength(), what.size());
        // Case is ignored, so the selected text equals the search string only once both are
        // lowered.
        QCOMPARE(box.SelText().toLower(), what.toLower());
    } else {
        QCOMPARE(box.SelStart(), 2);
        QCOMPARE(box.SelLength(), 3);
    }
}

void TestRichTextBox::selBullet_data()
{
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QList<bool>>("bulleted");
    // Paragraphs "one", "two", "three", "four" at 0, 5, 10, 17.
    QTest::newRow("on at the caret") << QList<bool>{true} << qsizetype(6) << qsizetype(0)
                                     << QList<bool>{false, true, false, false};
    // 1 to 11 covers "one", "two" and the start of "three"; a selection that reaches into a
    // paragraph gives it a bullet.
    QTest::newRow("on over a selection") << QList<bool>{true} << qsizetype(1) << qsizetype(10)
                                         << QList<bool>{true, true, true, false};
    // Turning bullets on twice gives the same result as once.
    QTest::newRow("on twice") << QList<bool>{true, true} << qsizetype(1) << qsizetype(10)
                              << QList<bool>{true, true, true, false};
    // Turning them off again leaves no list anywhere.
    QTest::newRow("on then off") << QList<bool>{true, false} << qsizetype(1) << qsizetype(10)
                                 << QList<bool>{false, false, false, false};
    // A selection ending at 10, just where "three" begins, leaves "three" out.
    QTest::newRow("ending where a paragraph starts") << QList<bool>{true} << qsizetype(0) << qsizetype(10)
                                                     << QList<bool>{true, true, false, false};
}

void TestRichTextBox::selBullet()
{
    QFETCH(QList<bool>, calls);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QList<bool>, bulleted);
    RichTextBox box;
    box.setText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    select(box, start, length);
    for (const bool on : calls)
        box.setSelBullet(on);

    // One flag per paragraph, and the set of different lists. Bulleted paragraphs must use disc
    // lists at indent 1, and the others keep indent 0.
    QList<bool> seen;
    QSet<QTextList *> lists;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        seen << bool(list);
        if (list) {
            lists << list;
            QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
            QCOMPARE(list->format().indent(), 1);
        } else {
            QCOMPARE(block.blockFormat().indent(), 0);
        }
    }
    QCOMPARE(seen, bulleted);
    // Exactly one list when any paragraph has a bullet, none otherwise.
    QCOMPARE(lists.size(), bulleted.contains(true) ? 1 : 0);
    QCOMPARE(box.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

// Bullets over thousands of paragraphs, as Select all and Bullets make them on a large note: all
// of them are bullets, in lists short enough to build in a moment, and stay so when saved and
// opened again.
void TestRichTextBox::bulletsOverALongNote()
{
    constexpr int paragraphs = 1000;
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines << QStringLiteral("item %1").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));
    RichTextBox box;
    box.setText(text);
    // The whole text selected, as Select all does.
    select(box, 0, box.TextLength());
    box.setSelBullet(true);

    // Returns the set of lists only if every block is in a disc list; a single block outside one
    // gives an empty set, which the checks below then catch.
    const auto bulletLists = [](const QTextDocument &doc) {
        QSet<QTextList *> lists;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            QTextList *list = block.textList();
            if (!list || list->format().style() != QTextListFormat::ListDisc)
                return QSet<QTextList *>();
            lists << list;
        }
        return lists;
    };
    const QSet<QTextList *> made = bulletLists(*box.document());
    QVERIFY(!made.isEmpty());
    // No list over 128 items; the message prints the count that broke the limit.
    for (QTextList *list : made)
        QVERIFY2(list->count() <= 128, qPrintable(QString::number(list->count())));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.rtf"));
    QVERIFY(box.SaveFile(path));
    RichTextBox again;
    QVERIFY(again.LoadFile(path).opened);
    QCOMPARE(again.Text(), text);
    const QSet<QTextList *> read = bulletLists(*again.document());
    // Loading the file must rebuild the same number of lists, each within the same limit.
    QCOMPARE(read.size(), made.size());
    for (QTextList *list : read)
        QVERIFY(list->count() <= 128);

    select(again, 0, again.TextLength());
    // Turning bullets off over everything removes every list and keeps the text.
    again.setSelBullet(false);
    for (QTextBlock block = again.document()->begin(); block.isValid(); block = block.next())
        QVERIFY(!block.textList());
    QCOMPARE(again.Text(), text);
}

void TestRichTextBox::backColor()
{
    RichTextBox box;
    // White by default, in the property and in the viewport's Base colour.
    QCOMPARE(box.BackColor(), 0x00FFFFFF);
    QCOMPARE(box.viewport()->palette().color(QPalette::Base), QColor(Qt::white));

    // The same 0x00BBGGRR layout as the selection colour: 0x00C08040 shows as red 0x40, green 0x80
    // and blue 0xC0.
    box.setBackColor(0x00C08040);
    QCOMPARE(box.BackColor(), 0x00C08040);
    QCOMPARE(box.viewport()->palette().color(QPalette::Base), QColor(0x40, 0x80, 0xC0));
    // Changing the colour adds no text.
    QCOMPARE(box.Text(), QString());
}

void TestRichTextBox::loadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isRtf");
    // \par ends a paragraph and \line makes a line break; both read back as CR LF.
    QTest::newRow("rich text") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par world\\line !}")
                               << QStringLiteral("Hello\r\nworld\r\n!") << true;
    // The plain-text rows below give their bytes and the text expected from them; isRtf is false
    // for each.
    QTest::newRow("UTF-8") << QByteArray("h\xC3\xA9llo\r\nworld") << QStringLiteral(u"h\u00E9llo\r\nworld") << false;
    QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xEF\xBB\xBFok\nyes") << QStringLiteral("ok\r\nyes")
                                                  << false;
    // A lone CR here also becomes a paragraph break, read back as CR LF.
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x93q\x94\rend")
                                  << QStringLiteral(u"caf\u00E9 \u20AC \u201Cq\u201D\r\nend") << false;
    // The size 8 is given because the data holds zero bytes, which would end a C string early.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEh\0i\0\n\0", 8) << QStringLiteral("hi\r\n") << false;
    // An empty file opens as a note with nothing in it.
    QTest::newRow("empty file") << QByteArray() << QString() << false;
}

void TestRichTextBox::loadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, isRtf);
    const QString path = m_dir->filePath(QStringLiteral("note.rtf"));
    QVERIFY(writeFile(path, bytes));
    RichTextBox box;
    // Bold and typed text give formatting, an undo history and a moved caret for loading to clear.
    box.setText(QStringLiteral("before"));
    select(box, 0, 6);
    box.setSelBold(true);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, QStringLiteral(" typed"));

    // LoadFile and setFileName must behave the same; the second pass loads over what the first one
    // left.
    for (int way = 0; way < 2; ++way) {
        const RichTextBox::LoadResult result = way == 0 ? box.LoadFile(path) : box.setFileName(path);
        QVERIFY(result.opened);
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.report.isRtf, isRtf);
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.SelStart(), 0);
        QVERIFY(!box.document()->isUndoAvailable());
        // A plain file must not keep the bold of the text it replaced.
        if (!isRtf && !text.isEmpty())
            QVERIFY(!has(formatAt(box, 0), Format::Bold));
    }
}

void TestRichTextBox::loadFileUnreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.rtf");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestRichTextBox::loadFileUnreadable()
{
    QFETCH(QString, name);
    // Made for both rows; only the second row tries to load it.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    RichTextBox box;
    box.setText(QStringLiteral("kept\r\nas it was"));
    // The caret is at 0 after setText, so "!" goes first; this edit leaves undo history that a
    // failed load must keep.
    QTest::keyClicks(&box, QStringLiteral("!"));

    const RichTextBox::LoadResult result = box.LoadFile(m_dir->filePath(name));
    QVERIFY(!result.opened);
    QVERIFY(!result.error.isEmpty());
    // A failed load changes neither the text nor the history.
    QCOMPARE(box.Text(), QStringLiteral("!kept\r\nas it was"));
    QVERIFY(box.document()->isUndoAvailable());
}

void TestRichTextBox::saveFile()
{
    const QString path = m_dir->filePath(QStringLiteral("saved.rtf"));
    // 4096 bytes already in the file, so saving must replace the whole file, not write over its
    // start.
    QVERIFY(writeFile(path, QByteArray(4096, 'x')));
    RichTextBox box;
    box.setText(QStringLiteral("first line\r\nsecond \u00E9 line"));
    select(box, 0, 5);
    box.setSelBold(true);

    QString error;
    QVERIFY(box.SaveFile(path, &error));
    // The bytes on disk are exactly those of TextRTF().
    QCOMPARE(readAll(path), box.TextRTF());
    QVERIFY(readAll(path).startsWith("{\\rtf"));

    RichTextBox reader;
    // Read back, the file is rich text, with the same text and the bold still on the first
    // character.
    QVERIFY(reader.LoadFile(path).report.isRtf);
    QCOMPARE(reader.Text(), box.Text());
    QVERIFY(has(formatAt(reader, 0), Format::Bold));
}

void TestRichTextBox::saveFileIntoMissingFolder()
{
    const QString path = m_dir->filePath(QStringLiteral("missing/saved.rtf"));
    RichTextBox box;
    box.setText(QStringLiteral("text"));
    QString error;
    // Saving into a folder that doesn't exist fails with a message.
    QVERIFY(!box.SaveFile(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
    // Nothing is left in the temporary folder, not even a hidden partial file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestRichTextBox::keyDown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    // Codes as the rows give them. Shift is a set of bits: the rows show Shift as 1, Ctrl as 2 and
    // Alt as 4, so Ctrl+Shift gives 3.
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << 67 << 2;
    QTest::newRow("Shift+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 65 << 1;
    QTest::newRow("digit") << int(Qt::Key_7) << Qt::KeyboardModifiers() << 55 << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 13 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 32 << 0;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers() << 45 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << 46 << 0;
    QTest::newRow("Alt+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::AltModifier) << 36 << 4;
    QTest::newRow("Ctrl+Shift+End") << int(Qt::Key_End)
                                    << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 35 << 3;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers() << 34 << 0;
    QTest::newRow("Left arrow") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << 37 << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << Qt::KeyboardModifiers() << 123 << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 27 << 0;
    // The keypad modifier changes the code: 5 from the keypad gives 101, where the row for 7 on
    // the main keys gives 55.
    QTest::newRow("keypad 5") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 101 << 0;
}

void TestRichTextBox::keyDown()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    RichTextBox box;
    KeyRecord keys;
    record(box, keys);
    // keyClick sends a press and a release, so the key gives one KeyDown and one KeyUp.
    QTest::keyClick(&box, Qt::Key(key), modifiers);
    // The modifier keys come first, with codes of their own.
    QVERIFY(!keys.downs.isEmpty());
    // The last down is the key itself, after any downs of modifier keys.
    QCOMPARE(keys.downs.last(), qMakePair(code, shift));
    QVERIFY(keys.ups.contains(qMakePair(code, shift)));
    // With Ctrl held, a down with code 17 must also be among them.
    if (modifiers & Qt::ControlModifier)
        QVERIFY(std::any_of(keys.downs.begin(), keys.downs.end(), [](const auto &down) { return down.first == 17; }));
}

void TestRichTextBox::keyDownSwallowed()
{
    RichTextBox box;
    box.setText(QStringLiteral("text"));
    KeyRecord keys;
    record(box, keys);
    // Connected after record(), so the recording lambda runs first and logs the code before it is
    // set to 0. Codes 65 and 46 are those the rows above give for A and Delete. A code of 0
    // swallows the key, so only B changes the text.
    connect(&box, &RichTextBox::KeyDown, &box, [](int &code, int) {
        if (code == 65 || code == 46)
            code = 0;
    });
    QSignalSpy edited(&box, &RichTextBox::EditedByUser);
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_B);
    QCOMPARE(box.Text(), QStringLiteral("btext"));
    // Only B gives a KeyPress (98); the swallowed A gives none.
    QCOMPARE(keys.presses, QList<int>{98});
    // All three keys still report their KeyUp.
    QCOMPARE(keys.ups.size(), 3);
    // One edit reported, for the B.
    QCOMPARE(edited.count(), 1);
}

void TestRichTextBox::keyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<int>>("typed");
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << QList<int>{97};
    QTest::newRow("capital") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int>{65};
    QTest::newRow("accented") << int(Qt::Key_Eacute) << Qt::KeyboardModifiers() << QList<int>{0xE9};
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QList<int>{13};
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << QList<int>{8};
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << QList<int>{9};
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << QList<int>{27};
    // Ctrl with a letter types a control character: Ctrl+A as 1, Ctrl+Z as 26.
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << QList<int>{1};
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier) << QList<int>{26};
    // Keys with no character give no KeyPress.
    QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << QList<int>{};
    QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << QList<int>{};
    // Alt with a letter or a digit types nothing.
    QTest::newRow("Alt+letter types nothing") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier)
                                              << QList<int>{};
    QTest::newRow("Alt+digit types nothing") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier)
                                             << QList<int>{};
}

void TestRichTextBox::keyPress()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, typed);
    RichTextBox box;
    KeyRecord keys;
    record(box, keys);
    // The text that the keyboard would give with these modifiers.
    QString text = QKeySequence(key).toString().toLower();
    if (modifiers & Qt::ShiftModifier)
        text = text.toUpper();
    // A single character goes with the press event as its text; named keys such as Tab or Delete
    // go through QTest::keyPress instead.
    if (text.size() == 1)
        QTest::sendKeyEvent(QTest::Press, &box, Qt::Key(key), text, modifiers);
    else
        QTest::keyPress(&box, Qt::Key(key), modifiers);
    QCOMPARE(keys.presses, typed);
    // Printable characters must land in the text; control codes below 32 are only checked as
    // KeyPress values.
    if (typed.size() == 1 && typed[0] >= 32)
        QCOMPARE(box.Text(), QString(QChar(typed[0])));
    else if (typed.isEmpty())
        QCOMPARE(box.Text(), QString());
}

void TestRichTextBox::keyPressChanged_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("replacement");
    QTest::addColumn<QString>("text");
    // The handler sets the character: 0 swallows it, another value is typed in its place, and 13
    // makes a paragraph break.
    QTest::newRow("swallowed letter") << int(Qt::Key_A) << 0 << QStringLiteral("ab");
    QTest::newRow("swallowed Enter") << int(Qt::Key_Return) << 0 << QStringLiteral("ab");
    QTest::newRow("letter made capital") << int(Qt::Key_Q) << int('Q') << QStringLiteral("aQb");
    QTest::newRow("letter made Enter") << int(Qt::Key_Q) << 13 << QStringLiteral("a\r\nb");
}

void TestRichTextBox::keyPressChanged()
{
    QFETCH(int, key);
    QFETCH(int, replacement);
    QFETCH(QString, text);
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    // Caret between a and b, so the result shows where the character went.
    box.setSelStart(1);
    connect(&box, &RichTextBox::KeyPress, &box, [replacement](int &ascii) { ascii = replacement; });
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.Text(), text);
}

void TestRichTextBox::mouseDown_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    // Buttons come as 1, 2 and 4 for left, right and middle; the shift bits are as for keys, so
    // Ctrl+Alt gives 6.
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1 << 0;
    QTest::newRow("right with Shift") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 1;
    QTest::newRow("middle with Ctrl+Alt") << Qt::MiddleButton
                                          << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << 4 << 6;
}

void TestRichTextBox::mouseDown()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy downs(&box, &RichTextBox::MouseDown);

    // A point inside the viewport. The signal reports it from the box's corner, so the expected
    // values map it to the box first.
    const QPoint inViewport(20, 11);
    QTest::mousePress(box.viewport(), button, modifiers, inViewport);
    QTest::mouseRelease(box.viewport(), button, modifiers, inViewport);
    // A press and a release give exactly one MouseDown.
    QCOMPARE(downs.count(), 1);
    const QPoint fromCorner = box.viewport()->mapTo(&box, inViewport);
    // Coordinates are in twips, pixels times twipsPerPixel: with 15 twips per pixel, 25 pixels
    // from the corner is 375.
    const int tpp = box.twipsPerPixel();
    QCOMPARE(downs[0][0].toInt(), code);
    QCOMPARE(downs[0][1].toInt(), shift);
    QCOMPARE(downs[0][2].toFloat(), float(fromCorner.x() * tpp));
    QCOMPARE(downs[0][3].toFloat(), float(fromCorner.y() * tpp));
}

void TestRichTextBox::mouseMoveAndClick()
{
    RichTextBox box;
    box.setText(QStringLiteral("some text"));
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy moves(&box, &RichTextBox::MouseMove);
    QSignalSpy clicks(&box, &RichTextBox::Click);

    // Moves arrive without a button pressed.
    const QPoint inViewport(40, 8);
    // A move with no button held, sent straight to the viewport; the first argument of MouseMove
    // must be 0 for no button.
    QMouseEvent move(QEvent::MouseMove, inViewport, box.viewport()->mapToGlobal(inViewport), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QCOMPARE(moves.count(), 1);
    const int tpp = box.twipsPerPixel();
    QCOMPARE(moves[0][0].toInt(), 0);
    QCOMPARE(moves[0][2].toFloat(), float(box.viewport()->mapTo(&box, inViewport).x() * tpp));
    QCOMPARE(moves[0][3].toFloat(), float(box.viewport()->mapTo(&box, inViewport).y() * tpp));

    // Click fires for the left button only.
    QTest::mouseClick(box.viewport(), Qt::RightButton, {}, inViewport);
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, inViewport);
    QCOMPARE(clicks.count(), 1);
}

void TestRichTextBox::editedByUser_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("typing") << QStringLiteral("type");
    QTest::newRow("Backspace") << QStringLiteral("backspace");
    QTest::newRow("undo") << QStringLiteral("undo");
    QTest::newRow("redo") << QStringLiteral("redo");
    QTest::newRow("paste") << QStringLiteral("paste");
    QTest::newRow("cut") << QStringLiteral("cut");
    QTest::newRow("undo of the program's formatting") << QStringLiteral("undo format");
    QTest::newRow("input method") << QStringLiteral("input method");
    QTest::newRow("drop") << QStringLiteral("drop");
}

void TestRichTextBox::editedByUser()
{
    QFETCH(QString, edit);
    RichTextBox box;
    // Typing "ab" and undoing it before the spy leaves a step to redo, with the caret at the end,
    // and the clipboard holds text to paste.
    box.setText(QStringLiteral("note"));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QSignalSpy edited(&box, &RichTextBox::EditedByUser);

    if (edit == u"type") {
        QTest::keyClick(&box, Qt::Key_X);
    } else if (edit == u"backspace") {
        QTest::keyClick(&box, Qt::Key_Backspace);
    } else if (edit == u"undo") {
        // The typing is cleared from the spy, so only the undo counts.
        QTest::keyClicks(&box, QStringLiteral("xy"));
        edited.clear();
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    } else if (edit == u"redo") {
        // Ctrl+Shift+Z redoes the "ab" undone before the spy.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (edit == u"paste") {
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    } else if (edit == u"cut") {
        select(box, 0, 2);
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    } else if (edit == u"undo format") {
        // Bold set through the API reports nothing, but undoing it from the keyboard counts as a
        // user edit.
        select(box, 0, 2);
        box.setSelBold(true);
        QCOMPARE(edited.count(), 0);
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!has(formatAt(box, 0), Format::Bold));
    } else if (edit == u"input method") {
        // A commit from an input method, as a composed character arrives.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral(u"\u00E9"));
        QApplication::sendEvent(&box, &composed);
        QVERIFY(box.Text().contains(QChar(0xE9)));
    } else if (edit == u"drop") {
        QMimeData dragged;
        // HTML comes with the plain text; the drop must take only the text, so "dropped" is not
        // bold.
        dragged.setHtml(QStringLiteral("<b>dropped</b>"));
        dragged.setText(QStringLiteral("dropped"));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drop);
        QVERIFY(box.Text().contains(QStringLiteral("dropped")));
        QVERIFY(!has(formatAt(box, box.Text().indexOf(QStringLiteral("dropped"))), Format::Bold));
    }
    // At least once, since one user action may report more than one change.
    QVERIFY(edited.count() >= 1);
    // And the cached text follows every kind of user edit.
    QCOMPARE(box.Text(), documentText(box.document()));
}

void TestRichTextBox::notEditedByApi()
{
    const QString path = m_dir->filePath(QStringLiteral("api.rtf"));
    RichTextBox box;
    box.setText(QStringLiteral("start"));
    // A saved file for LoadFile and setFileName below.
    QVERIFY(box.SaveFile(path));
    QSignalSpy edited(&box, &RichTextBox::EditedByUser);

    box.setText(QStringLiteral("one\r\ntwo www.link.com"));
    box.setSelStart(2);
    box.setSelText(QStringLiteral("inserted\r\n"));
    select(box, 0, 6);
    box.setSelColor(0x0000FF);
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelStrikeThru(true);
    box.setSelUnderline(true);
    box.setSelFontName(QStringLiteral("Arial"));
    box.setSelFontSize(14);
    box.setSelBullet(true);
    box.setSelBullet(false);
    box.setSelStart(0);
    box.setSelBold(true); // on an empty paragraph's caret too
    box.setBackColor(0x000000);
    QCOMPARE(box.Find(QStringLiteral("LINK"), 0), box.Text().indexOf(QStringLiteral("link")));
    // Load results are ignored; only the signal count matters here.
    box.LoadFile(path);
    box.setFileName(path);
    box.setFont(QFont(QStringLiteral("Serif"), 20));
    // None of the API calls counts as a user edit.
    QCOMPARE(edited.count(), 0);
}

void TestRichTextBox::clipboardPlainTextOnly()
{
    RichTextBox box;
    box.setText(QStringLiteral("plain\r\nBOLD red"));
    // Text positions 7 to 14 are "BOLD red".
    select(box, 7, 8);
    box.setSelBold(true);
    box.setSelColor(0x0000FF);
    // 3 to 14 takes "in", the break and "BOLD red". The clipboard gets plain text only, with the
    // break as a single LF.
    select(box, 3, 12);
    box.copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(copied->text(), QStringLiteral("in\nBOLD red"));

    // Rich content coming in is taken as its text, in the format at the caret.
    auto *incoming = new QMimeData;
    incoming->setHtml(QStringLiteral("<b><i>rich</i></b>"));
    incoming->setText(QStringLiteral("rich\r\nline"));
    // The clipboard takes ownership of incoming.
    QGuiApplication::clipboard()->setMimeData(incoming);
    // Pasted at 2, inside "plain".
    box.setSelStart(2);
    box.paste();
    // The CR LF in the pasted text becomes a paragraph break.
    QCOMPARE(box.Text(), QStringLiteral("plrich\r\nlineain\r\nBOLD red"));
    // Neither the bold nor the italic of the HTML comes in; the caret ends after the pasted text,
    // at 2 + 10 = 12.
    QVERIFY(!has(formatAt(box, 2), Format::Bold));
    QVERIFY(!has(formatAt(box, 2), Format::Italic));
    QCOMPARE(box.SelStart(), 12);
}

void TestRichTextBox::noContextMenu()
{
    RichTextBox box;
    box.setText(QStringLiteral("text"));
    box.resize(200, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), box.viewport()->mapToGlobal(QPoint(10, 10)));
    // A context menu request from the mouse opens no popup.
    QApplication::sendEvent(box.viewport(), &menu);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestRichTextBox::charFromPos_data()
{
    QTest::addColumn<qsizetype>("target");
    QTest::addColumn<QString>("where");
    QTest::addColumn<qsizetype>("found");
    // "first line" CR LF "second" CR LF "" CR LF "last", the CRs at 10, 18 and 20.
    QTest::newRow("on a character, left half") << qsizetype(2) << QStringLiteral("left") << qsizetype(2);
    QTest::newRow("on a character, right half") << qsizetype(2) << QStringLiteral("right") << qsizetype(2);
    QTest::newRow("second line") << qsizetype(13) << QStringLiteral("right") << qsizetype(13);
    // A point right of a line's text gives the position of the CR that ends the line: 10 for the
    // first line, 18 for the second, 20 for the empty third.
    QTest::newRow("right of the first line's end") << qsizetype(9) << QStringLiteral("beyond") << qsizetype(10);
    QTest::newRow("right of the second line's end") << qsizetype(17) << QStringLiteral("beyond") << qsizetype(18);
    QTest::newRow("right of an empty line") << qsizetype(20) << QStringLiteral("beyond") << qsizetype(20);
}

void TestRichTextBox::charFromPos()
{
    QFETCH(qsizetype, target);
    QFETCH(QString, where);
    QFETCH(qsizetype, found);
    RichTextBox box;
    box.setText(QStringLiteral("first line\r\nsecond\r\n\r\nlast"));
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QTextCursor at(box.document());
    // cursorRect before and after the character gives its left and right edges.
    at.setPosition(int(box.toDocumentPosition(target)));
    const QRect left = box.cursorRect(at);
    at.movePosition(QTextCursor::NextCharacter);
    const QRect right = box.cursorRect(at);
    // x starts just inside the left edge; right moves it just inside the right edge, and beyond to
    // 10 pixels from the viewport's right side, past the end of these short lines.
    int x = left.left() + 1;
    if (where == u"right")
        x = right.left() - 1;
    else if (where == u"beyond")
        x = box.viewport()->width() - 10;
    const QPoint inViewport(x, left.center().y());
    // charFromPos takes a point from the box's corner, so the viewport point is mapped.
    QCOMPARE(box.charFromPos(box.viewport()->mapTo(&box, inViewport)), found);
}

// Points looked up one after another, as the mouse moves, give the character that Qt's own hit
// test finds under each: on every kind of line, in margins and gaps, scrolled, after edits.
void TestRichTextBox::charFromPosAgreesWithQtsHitTest()
{
    // Wrapping text with bold, italic and larger words, a tab, an empty paragraph, each alignment,
    // a hanging indent, bullets, spacing with a line break, and a long address with no spaces, in
    // a control narrow enough that most lines wrap.
    const QByteArray rtf
        = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard\\fs20 "
          "A first paragraph long enough to wrap over several lines of the narrow control, with "
          "\\b bold\\b0 , \\i italic\\i0  and \\fs40 large\\fs20  words and a tab\\there.\\par "
          "\\par "
          "\\qc centred text that also runs over more than one line of the control\\par "
          "\\qr right\\par "
          "\\qj justified text, justified text, justified text, justified text, end\\par "
          "\\ql\\li720\\fi-360 indented with a hanging first line that wraps around as well\\par "
          "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
          "\\fi-360\\li360 a bullet\\par a second bullet that is long enough to wrap\\par "
          "\\pard\\sb240\\sa240 spaced before and after\\line and a line break inside\\par "
          "www.example.com/a/long/address/without/any/spaces/in/it/at/all/to/break/at\\par "
          "last}";
    RichTextBox box;
    // 220 by 160 pixels, so the note scrolls down, and perhaps sideways for the address.
    QVERIFY(showLoaded(box, m_dir->filePath(QStringLiteral("mixed.rtf")), rtf, QSize(220, 160)));

    // Qt's hit test, then the character under the point rather than the caret position nearest it.
    const auto expected = [&box](QPoint point) {
        const QTextCursor nearest = box.cursorForPosition(point);
        int pos = nearest.position();
        // Not at a block's start, where the character before is the previous paragraph's break.
        // Otherwise, if the caret before lies on the same line and the point is left of the
        // nearest caret, the point is over the previous character, so the position steps back one.
        if (pos > nearest.block().position()) {
            QTextCursor before(box.document());
            before.setPosition(pos - 1);
            if (box.cursorRect(before).top() == box.cursorRect(nearest).top()
                && point.x() < box.cursorRect(nearest).left())
                --pos;
        }
        // In text positions, as charFromPos returns.
        return box.toTextPosition(pos);
    };
    // Returns an empty string when every point agrees, or a description of the first that doesn't,
    // so that QCOMPARE shows where.
    const auto sweep = [&box, &expected](const char *when) {
        const QSize size = box.viewport()->size();
        // Down the columns and back up, so that each look-up starts from the one before.
        for (int x = 0; x < size.width(); x += 3) {
            for (int i = 0; i < size.height(); ++i) {
                // Odd columns run from bottom to top.
                const int y = (x / 3) % 2 ? size.height() - 1 - i : i;
                const QPoint point(x, y);
                const qsizetype found = box.charFromPos(box.viewport()->mapTo(&box, point));
                if (found != expected(point))
                    return QStringLiteral("%1: at (%2, %3) %4 instead of %5")
                        .arg(QLatin1String(when)).arg(x).arg(y).arg(found).arg(expected(point));
            }
        }
        return QString();
    };
    QCOMPARE(sweep("at the top"), QString());
    // Half way down, then at the end, each with a full sweep.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() / 2);
    QCOMPARE(sweep("scrolled halfway"), QString());
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QCOMPARE(sweep("scrolled to the end"), QString());
    // Only when the content is wider than the control.
    if (box.horizontalScrollBar()->maximum() > 0) {
        box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
        QCOMPARE(sweep("scrolled sideways"), QString());
        box.horizontalScrollBar()->setValue(0);
    }
    box.verticalScrollBar()->setValue(0);
    // Inserting text makes the first paragraph wrap anew, so the lines of later paragraphs move.
    box.setSelStart(3);
    box.setSelText(QStringLiteral("more words that push the lines of the first paragraph along "));
    QCOMPARE(sweep("after typing"), QString());
    // A new layout moves the paragraphs without any change of the text: the first look-up
    // afterwards, at the point of the last, must not go by where that paragraph used to be.
    // The point lies in the third paragraph, below the first, which wraps anew.
    const auto againAfter = [&box, &expected](QSize size) {
        box.verticalScrollBar()->setValue(0);
        // Half way across and seven eighths down the viewport, scrolled to the top.
        const QPoint below(box.viewport()->width() / 2, box.viewport()->height() * 7 / 8);
        // Twice: the second look-up finds the paragraph of the first.
        for (int i = 0; i < 2; ++i)
            box.charFromPos(box.viewport()->mapTo(&box, below));
        // Resizing wraps the lines anew without touching the text.
        box.resize(size);
        const qsizetype found = box.charFromPos(box.viewport()->mapTo(&box, below));
        return found == expected(below) ? QString()
                                        : QStringLiteral("%1 instead of %2").arg(found).arg(expected(below));
    };
    // Wider, then back to the first width, so the paragraph moves one way and then the other.
    QCOMPARE(againAfter(QSize(300, 160)), QString());
    QCOMPARE(sweep("after a resize"), QString());
    QCOMPARE(againAfter(QSize(220, 160)), QString());
}

void TestRichTextBox::formatRange_data()
{
    QTest::addColumn<QString>("text");
    QStringList lines;
    QStringList words;
    // 150 paragraphs of one short line; 3000 words in one paragraph several pages long; and the
    // two mixed.
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("Line %1 of the note").arg(i);
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("word%1").arg(i);
    QTest::newRow("short paragraphs") << lines.join(QStringLiteral("\r\n"));
    QTest::newRow("one paragraph over several pages") << words.join(u' ');
    QTest::newRow("paragraphs of both kinds") << lines.mid(0, 40).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")
            + words.join(u' ') + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
}

void TestRichTextBox::formatRange()
{
    QFETCH(QString, text);
    RichTextBox box;
    box.setText(text);
    const qsizetype length = box.TextLength();
    // A letter page in twips, 12240 by 15840, which is 8.5 by 11 inches at 1440 per inch, with
    // one-inch margins of 1440 around the text rectangle.
    const QRect pageTwips(0, 0, 12240, 15840);
    const QRect textTwips(1440, 1440, 12240 - 2 * 1440, 15840 - 2 * 1440);

    // Every character on exactly one page, pages full up to the last, breaks between lines.
    QStringList printed;
    qsizetype from = 0;
    // At most 100 pages, so a page that takes nothing can't loop forever.
    while (from < length && printed.size() < 100) {
        RecordedPage page;
        QPainter painter(&page);
        // Returns the text position where the next page starts.
        const qsizetype next = box.formatRange(&painter, textTwips, pageTwips, from);
        QVERIFY2(next > from, "every page takes something");
        // A page that isn't the last must end after a LF or a space, that is, between lines.
        if (next < length)
            QVERIFY(box.charAt(next - 1) == u'\n' || box.charAt(next - 1) == u' ');
        printed << page.text();
        from = next;
    }
    // Called once, after the last page.
    box.endFormatRange();
    QCOMPARE(from, length);
    // More than two pages, so there are pages in the middle to check.
    QVERIFY(printed.size() > 2);
    // Drawn runs of text need not end at words: compare without the spaces.
    QCOMPARE(withoutSpaces(printed.join(QString())), withoutSpaces(text));
}

void TestRichTextBox::formatRangeDrawsInsideTheRectangle()
{
    RichTextBox box;
    QStringList paragraphs;
    for (int i = 0; i < 120; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of the note, long enough to fill part of a line.").arg(i);
    box.setText(paragraphs.join(QStringLiteral("\r\n")));
    const qsizetype length = box.TextLength();

    QImage page(850, 1100, QImage::Format_RGB32); // a letter page at 100 dpi
    // 3937 dots per metre is 100 dpi, so twips map onto this image as onto RecordedPage.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QRect pageTwips(0, 0, 12240, 15840);
    const QRect textTwips(1440, 1440, 12240 - 2 * 1440, 15840 - 2 * 1440);

    // The first text position of each page; the last entry is the length.
    QList<qsizetype> starts{0};
    while (starts.last() < length && starts.size() < 100) {
        const qsizetype next = box.formatRange(&painter, textTwips, pageTwips, starts.last());
        QVERIFY2(next > starts.last(), "every page takes something");
        starts << next;
    }
    QCOMPARE(starts.last(), length);
    QVERIFY(starts.size() > 2);
    // Pages break between lines: here every paragraph is one line.
    for (qsizetype i = 1; i + 1 < starts.size(); ++i)
        QCOMPARE(box.textMid(starts[i] - 2, 2), QStringLiteral("\r\n"));
    // Page breaks repeat when the same pages are laid out again, and ink lands inside the text area.
    QCOMPARE(box.formatRange(nullptr, textTwips, pageTwips, 0) > 0, true);
    // A null painter lays out without drawing and still moves on. Page two, laid out again, ends
    // where it did the first time.
    QCOMPARE(box.formatRange(&painter, textTwips, pageTwips, starts[1]), starts[2]);
    box.endFormatRange();
    painter.end();
    bool inkOutside = false;
    bool inkInside = false;
    // Every other pixel in each direction is enough to catch ink.
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2) {
            if (page.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            // One-inch margins are 100 pixels at 100 dpi, so ink may only fall within x 100 to 750
            // and y 100 to 1000.
            const bool inside = x >= 100 && x < 750 && y >= 100 && y < 1000;
            inkInside |= inside;
            inkOutside |= !inside;
        }
    }
    QVERIFY(inkInside);
    QVERIFY(!inkOutside);
    // Starting at the end returns the end.
    QCOMPARE(box.formatRange(&painter, textTwips, pageTwips, length), length);
}

void TestRichTextBox::formatRangePastTheLayoutsReach()
{
    QStringList paragraphs;
    // 6000 paragraphs, enough pages at FinePage's resolution to pass the height where the layout
    // overflows.
    for (int i = 0; i < 6000; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of a note printed so finely that it runs a long way down.").arg(i);
    RichTextBox box;
    box.setText(paragraphs.join(QStringLiteral("\r\n")));
    const qsizetype length = box.TextLength();
    const QRect pageTwips(0, 0, 12240, 15840);
    const QRect textTwips(1440, 1440, 12240 - 2 * 1440, 15840 - 2 * 1440);

    // Every page moves on and draws just its own text; the last ends at the end.
    qsizetype from = 0;
    qsizetype pages = 0;
    while (from < length && pages < 1000) {
        FinePage page;
        QPainter painter(&page);
        const qsizetype next = box.formatRange(&painter, textTwips, pageTwips, from);
        QVERIFY2(next > from, qPrintable(QStringLiteral("page %1 takes nothing").arg(pages + 1)));
        // The text drawn on each page is exactly its own range, spaces aside.
        QCOMPARE(withoutSpaces(page.text()), withoutSpaces(box.textMid(from, next - from)));
        if (next < length)
            QCOMPARE(box.textMid(next - 2, 2), QStringLiteral("\r\n"));
        from = next;
        ++pages;
    }
    box.endFormatRange();
    QCOMPARE(from, length);
    // The pages reach past where the layout's heights overflow.
    const qint64 pageHeight = qint64(textTwips.height()) * FinePage::dpi / 1440;
    // The text height of 12960 twips is 360000 device pixels at 40000 dpi, so more than 93 pages
    // reach past 2^25.
    QVERIFY2(pages * pageHeight > (qint64(1) << 25), qPrintable(QString::number(pages)));
}

void TestRichTextBox::printWindowsChangeNothing()
{
    QTextDocument doc;
    fillWithFormattedText(doc);
    // The text area in device units: 650 by 900 at (100, 100).
    const QRectF rect(100, 100, 650, 900);

    // The same pages, drawn the same, whether the layout moves on every few pages or never.
    const auto print = [&doc, &rect](qreal windowHeight) {
        RecordedPage device;
        // A layout that moves a window of the given height down the document; a smaller window
        // makes it move more often.
        PageLayout layout(doc, &device, rect.width(), windowHeight);
        QList<std::pair<int, QString>> pages;
        // characterCount() - 1 leaves out the document's final paragraph separator; at most 100
        // pages.
        for (int from = 0; from < doc.characterCount() - 1 && pages.size() < 100;) {
            RecordedPage page;
            QPainter painter(&page);
            // Draws one page and returns the first position of the next.
            from = layout.page(&painter, rect, rect, from);
            pages.append({from, page.text()});
        }
        // Going back to a page printed before lays it out the same again.
        RecordedPage again;
        QPainter painter(&again);
        const int first = layout.page(&painter, rect, rect, 0);
        pages.append({first, again.text()});
        return pages;
    };
    // The default window gives the reference: more than 10 pages, and the first page again as the
    // final entry.
    const QList<std::pair<int, QString>> whole = print(PageLayout::defaultWindowHeight);
    QVERIFY(whole.size() > 10);
    // The entry before the repeat is the last real page, which must end at the end of the
    // document.
    QCOMPARE(whole.at(whole.size() - 2).first, doc.characterCount() - 1);
    QCOMPARE(whole.last(), whole.at(0));
    // Some pages start inside a list, where a window must not number from 1 again.
    const auto inList = [&doc](const std::pair<int, QString> &page) {
        return doc.findBlock(page.first).textList() != nullptr;
    };
    // At least one page must start inside a list, so the numbering across windows is really
    // tested.
    QVERIFY(std::any_of(whole.cbegin(), whole.cend(), inList));
    // Windows of four and of two page heights must give the same page breaks and the same drawn
    // text.
    QCOMPARE(print(4 * rect.height()), whole);
    QCOMPARE(print(2 * rect.height()), whole);
}

void TestRichTextBox::sidewaysScrollBarOnlyForHiddenContent()
{
    // The bar alone: a range up to the negligible one is none, a longer one stays.
    CachedScrollBar bar(Qt::Horizontal);
    bar.setNegligibleRange(4);
    // With a negligible range of 4, a maximum no more than 4 above the minimum falls back to the
    // minimum: 0 to 5 stays, 0 to 4 gives 0, 2 to 6 gives 2, 2 to 7 stays.
    for (const auto &[from, to, expected] : {std::tuple {0, 3, 0}, {0, 4, 0}, {0, 5, 5}, {2, 6, 2}, {2, 7, 7}}) {
        bar.setRange(from, to);
        QCOMPARE(bar.maximum(), expected);
        QCOMPARE(bar.minimum(), from);
    }
    // With the negligible range back at 0, 0 to 2 then keeps its maximum of 2.
    bar.setRange(0, 3);
    bar.setNegligibleRange(0);
    bar.setRange(0, 2);
    QCOMPARE(bar.maximum(), 2);

    // Wrapped text, as notes hold it.
    const QByteArray rtf
        = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}{\\f2\\fswiss\\fcharset0 Arial;}}"
          "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\\pard\\f0\\fs17 "
          "Backup number early 10:30 \\b hotel long ask\\b0  remember open try soup number small plan "
          "\\cf1\\ul ftp://ftp.downloads.org/pub/question-400.zip\\cf0\\ulnone  \\b disk\\b0  good, long. "
          "\\b before\\b0  \\cf2 month\\cf0 , idea \\i weekend file open\\i0  train modem quick problem visit "
          "printer folder buy message long start long. \\b for paper\\b0  with "
          "\\cf1\\ul http://www.support.info/check.html\\cf0\\ulnone  from! \\cf2 second need\\cf0  cheap by "
          "update need backup soon address from modem.\\par "
          "18:00 password check, problem \\cf1\\ul http://www.notes.co.uk/call.html\\cf0\\ulnone  early "
          "\\i ask plan only\\i0  \\b present plan milk\\b0  plan room with soup account morning. Cancel weekend "
          "quick \\cf2 before open\\cf0  number \\f2\\fs20 number keyboard\\f0\\fs17  \\b order\\b0  screen "
          "birthday invoice \\i by still present\\i0 , soon morning long month finish only small important just "
          "short again room, long. Doctor buy computer room try reason still bring family write, letter. visit, "
          "number plan quick \\i to buy\\i0  \\cf2 in fix printer\\cf0  want, also call.}";
    RichTextBox box;
    QVERIFY(showLoaded(box, m_dir->filePath(QStringLiteral("prose.rtf")), rtf, QSize(300, 200)));

    // A picture wider than the control is content out of sight: the bar shows for it.
    QImage wide(900, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // Registered as an image resource, then inserted at the end of the note.
    box.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("wide")), wide);
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("wide"));
    end.insertImage(picture);
    QTRY_VERIFY(box.horizontalScrollBar()->isVisible());
    // The range covers more than the picture's overhang of 900 minus the viewport width.
    QVERIFY(box.horizontalScrollBar()->maximum() > 900 - box.viewport()->width());
    // Removing the picture must hide the bar again.
    end.deletePreviousChar();
    QTRY_VERIFY(!box.horizontalScrollBar()->isVisible());

    // Text that fills its lines: at some width of the control a line reaches past it by a glyph's
    // side bearing, which Qt counts into the document's width.
    int overhanging = 0;
    // Widths one pixel apart, from 200 up to 499, until a line overhangs.
    for (int width = 200; width < 500 && overhanging == 0; ++width) {
        box.resize(width, 200);
        // Every line, not only those shown, counts into the width.
        qobject_cast<RichTextBoxLayout *>(box.document()->documentLayout())->layOutAll();
        // The control rounds the document's width to whole pixels.
        const int beyond = box.document()->size().toSize().width() - box.viewport()->width();
        if (beyond > 0) {
            overhanging = beyond;
            // An overhang no wider than the document margin doesn't earn a scroll bar.
            QVERIFY2(beyond <= box.document()->documentMargin(),
                     qPrintable(QStringLiteral("%1 px beyond at width %2").arg(beyond).arg(width)));
            QCOMPARE(box.horizontalScrollBar()->maximum(), 0);
            QVERIFY(!box.horizontalScrollBar()->isVisible());
        }
    }
    // Skipped rather than passed when no width produced an overhang.
    if (overhanging == 0)
        QSKIP("no width of the control made a line reach past it with the fonts installed here");
}

void TestRichTextBox::scrollBarsDrawTheirState_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<BarChange>("change");
    QTest::newRow("vertical, scrolled") << Qt::Vertical << BarChange::Scrolled;
    QTest::newRow("vertical, more text") << Qt::Vertical << BarChange::MoreText;
    QTest::newRow("vertical, resized") << Qt::Vertical << BarChange::Resized;
    QTest::newRow("vertical, disabled") << Qt::Vertical << BarChange::Disabled;
    QTest::newRow("vertical, other colours") << Qt::Vertical << BarChange::Recoloured;
    QTest::newRow("horizontal, scrolled") << Qt::Horizontal << BarChange::Scrolled;
    QTest::newRow("horizontal, resized") << Qt::Horizontal << BarChange::Resized;
    QTest::newRow("horizontal, disabled") << Qt::Horizontal << BarChange::Disabled;
}

void TestRichTextBox::scrollBarsDrawTheirState()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(BarChange, change);
    // Lines that do not wrap, wider and more than fit: both scroll bars show.
    QString source;
    // 100 unwrapped lines of 60 x's, wider and taller than 300 by 200.
    for (int i = 0; i < 100; ++i)
        source += QStringLiteral("line %1 ").arg(i) + QString(60, u'x') + u'\n';
    RichTextBox box;
    box.setLineWrapMode(QTextEdit::NoWrap);
    box.setText(source);
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QScrollBar *bar = orientation == Qt::Vertical ? box.verticalScrollBar() : box.horizontalScrollBar();
    // Waits until the bar shows and has a range.
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
    // The same state, drawn by QScrollBar itself in the same window.
    QScrollBar reference(orientation, &box);
    // Copies range, steps, value and size onto a stock QScrollBar in the same window and compares
    // the two grabbed images pixel for pixel.
    const auto drawnAsReference = [&] {
        reference.setRange(bar->minimum(), bar->maximum());
        reference.setPageStep(bar->pageStep());
        reference.setSingleStep(bar->singleStep());
        reference.setValue(bar->value());
        reference.resize(bar->size());
        return bar->grab().toImage() == reference.grab().toImage();
    };
    // The drawing before the change, so the test can show that the change appears.
    const QImage before = bar->grab().toImage();
    QVERIFY(drawnAsReference());

    QPalette colours = box.palette();
    switch (change) {
    case BarChange::Scrolled:
        bar->setValue(bar->maximum() / 2);
        break;
    case BarChange::MoreText:
        // Adds the whole source again at the end.
        box.setSelStart(box.TextLength());
        box.setSelText(source);
        break;
    case BarChange::Resized:
        box.resize(box.size() + QSize(60, 60));
        break;
    case BarChange::Disabled:
        box.setEnabled(false);
        break;
    case BarChange::Recoloured:
        colours.setColor(QPalette::Window, Qt::darkGreen);
        colours.setColor(QPalette::Button, Qt::red);
        colours.setColor(QPalette::Base, Qt::yellow);
        box.setPalette(colours);
        break;
    }
    // The drawing must change and still match a stock bar's.
    QTRY_VERIFY(bar->grab().toImage() != before);
    QVERIFY(drawnAsReference());
}

void TestRichTextBox::sizesInTwips()
{
    RichTextBox box;
    const int tpp = box.twipsPerPixel();
    // twipsPerPixel follows the screen's logical dpi.
    QCOMPARE(tpp, twipsPerPixelForDpi(box.screen()->logicalDotsPerInch()));
    // Width and Height take twips and set the widget's size in pixels: 300 times tpp in, 300
    // pixels out.
    box.setWidth(300 * tpp);
    box.setHeight(120 * tpp);
    QCOMPARE(box.width(), 300);
    QCOMPARE(box.height(), 120);
    QCOMPARE(box.Width(), 300 * tpp);
    QCOMPARE(box.Height(), 120 * tpp);
}

void TestRichTextBox::mousePointer()
{
    RichTextBox box;
    QCOMPARE(box.MousePointer(), int(RichTextBox::DefaultPointer));
    QCOMPARE(box.viewport()->cursor().shape(), Qt::IBeamCursor);
    // A custom icon has no effect until the pointer is set to CustomPointer, and DefaultPointer
    // brings back the I-beam.
    box.setMouseIcon(QCursor(Qt::PointingHandCursor));
    QCOMPARE(box.viewport()->cursor().shape(), Qt::IBeamCursor);
    box.setMousePointer(RichTextBox::CustomPointer);
    QCOMPARE(box.MousePointer(), int(RichTextBox::CustomPointer));
    QCOMPARE(box.viewport()->cursor().shape(), Qt::PointingHandCursor);
    box.setMousePointer(RichTextBox::DefaultPointer);
    QCOMPARE(box.viewport()->cursor().shape(), Qt::IBeamCursor);
}

void TestRichTextBox::largeDocument()
{
    // Paragraphs of many lengths, some with line breaks inside, and links far into the note.
    QString source;
    int paragraph = 0;
    // About 120000 characters. Lengths vary with paragraph % 37, every eleventh paragraph has a
    // line break, and past 70000 characters every fiftieth holds a link.
    while (source.size() < 120000) {
        source += QStringLiteral("Line %1 ").arg(paragraph) + QString(paragraph % 37, u'x');
        if (paragraph % 11 == 0)
            source += lineSeparator + QStringLiteral("continued");
        if (source.size() > 70000 && paragraph % 50 == 0)
            source += QStringLiteral(" see www.link%1.example.com now").arg(paragraph);
        source += u'\n';
        ++paragraph;
    }
    RichTextBox box;
    box.setText(source);
    const QString expected = withCrLf(source);
    QCOMPARE(box.TextLength(), expected.size());

    // Every 97th document position, a step that lands at many different offsets within paragraphs.
    for (qsizetype doc = 0; doc <= source.size(); doc += 97) {
        const qsizetype text = countedTextPosition(source, doc);
        QCOMPARE(box.toTextPosition(doc), text);
        QCOMPARE(box.toDocumentPosition(text), doc);
        QCOMPARE(box.charAt(text), text < expected.size() ? expected[text] : QChar());
    }
    qsizetype from = 0;
    int links = 0;
    // Each link found in the expected text must be found by Find, ignoring case, searching from
    // just after the one before.
    for (qsizetype hit = expected.indexOf(u"www.link"); hit >= 0; hit = expected.indexOf(u"www.link", hit + 1)) {
        QVERIFY(hit > 70000);
        const qsizetype end = expected.indexOf(u' ', hit);
        QCOMPARE(box.textMid(hit, end - hit), expected.mid(hit, end - hit));
        QCOMPARE(box.Find(QStringLiteral("WWW.LINK"), from), hit);
        QCOMPARE(box.SelStart(), hit);
        QCOMPARE(box.SelText(), QStringLiteral("www.link"));
        from = hit + 1;
        ++links;
    }
    QVERIFY(links > 10);

    // Typing at the end keeps every conversion exact.
    QCOMPARE(box.Text(), expected);
    box.setSelStart(box.TextLength());
    QTest::keyClicks(&box, QStringLiteral("end"));
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.Text(), expected + QStringLiteral("end\r\n"));
    // After "end" and the new break, document position source.size() + 4 is the end, text position
    // expected.size() + 5, with the break counted as two.
    QCOMPARE(box.toTextPosition(source.size() + 4), expected.size() + 5);
}

// Creates the application that QTest needs and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestRichTextBox)
#include "tst_rich_text_box.moc"
