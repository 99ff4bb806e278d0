#include "platform/rich_text_box_layout.h"

#include "platform/rich_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <functional>
#include <memory>

namespace {

constexpr qreal kWidth = 260;

// A picture for the documents below.
QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// The same content twice: one document laid out by the control's layout, one by Qt's own.
struct Twins
{
    explicit Twins(const QString &html)
    {
        for (QTextDocument *doc : { &ours, &qts }) {
            doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture());
            doc->setHtml(html);
            doc->setTextWidth(kWidth);
        }
        layout = new RichTextBoxLayout(&ours);
        ours.setDocumentLayout(layout);
    }

    void edit(const std::function<void(QTextDocument &)> &change)
    {
        change(ours);
        change(qts);
    }

    QTextDocument ours;
    QTextDocument qts;
    RichTextBoxLayout *layout = nullptr;
};

QImage drawn(QTextDocument &doc, int caret, int selectFrom, int selectTo)
{
    const QSize size = doc.documentLayout()->documentSize().toSize();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = caret;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(&doc);
    selection.cursor.setPosition(selectFrom);
    selection.cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    selection.format.setBackground(Qt::yellow);
    selection.format.setForeground(Qt::red);
    context.selections.append(selection);
    doc.documentLayout()->draw(&painter, context);
    return image;
}

// Every paragraph and line where Qt's layout puts it, and the document as large.
void compareGeometry(QTextDocument &ours, QTextDocument &qts)
{
    QCOMPARE(ours.blockCount(), qts.blockCount());
    QCOMPARE(ours.documentLayout()->documentSize(), qts.documentLayout()->documentSize());
    for (QTextBlock a = ours.begin(), b = qts.begin(); a.isValid(); a = a.next(), b = b.next()) {
        const QString where = QStringLiteral("paragraph %1").arg(a.blockNumber());
        QVERIFY2(ours.documentLayout()->blockBoundingRect(a) == qts.documentLayout()->blockBoundingRect(b),
            qPrintable(where));
        QCOMPARE(a.layout()->lineCount(), b.layout()->lineCount());
        for (int i = 0; i < a.layout()->lineCount(); ++i) {
            const QTextLine mine = a.layout()->lineAt(i);
            const QTextLine theirs = b.layout()->lineAt(i);
            QVERIFY2(mine.position() == theirs.position() && mine.textStart() == theirs.textStart()
                    && mine.textLength() == theirs.textLength(),
                qPrintable(QStringLiteral("%1, line %2").arg(where).arg(i)));
        }
    }
}

// Every point of the document and around it hits where it hits under Qt's layout, the edges of
// paragraphs and of their margins too.
void compareHits(QTextDocument &ours, QTextDocument &qts)
{
    const QSizeF size = qts.documentLayout()->documentSize();
    QList<qreal> ys;
    for (qreal y = -5; y < size.height() + 5; y += 2.5)
        ys.append(y);
    for (QTextBlock block = qts.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = qts.documentLayout()->blockBoundingRect(block);
        ys << rect.top() - block.blockFormat().topMargin() << rect.top() << rect.bottom();
    }
    for (qreal y : ys) {
        for (qreal x = -5; x < size.width() + 5; x += 3) {
            for (Qt::HitTestAccuracy accuracy : { Qt::FuzzyHit, Qt::ExactHit }) {
                const int mine = ours.documentLayout()->hitTest(QPointF(x, y), accuracy);
                const int theirs = qts.documentLayout()->hitTest(QPointF(x, y), accuracy);
                QVERIFY2(mine == theirs,
                    qPrintable(QStringLiteral("(%1, %2), %3: %4, Qt %5")
                                   .arg(x)
                                   .arg(y)
                                   .arg(int(accuracy))
                                   .arg(mine)
                                   .arg(theirs)));
            }
        }
    }
}

const QString kParagraphs = QStringLiteral(
    "<p>A first paragraph that is long enough to wrap over more than one line of the control.</p>"
    "<p>Second, short.</p><p></p>"
    "<p>After an empty one, with <b>bold</b>, <i>italic</i> and <span style='font-size:20pt'>large</span> "
    "text in the middle of a line.</p>");

RichTextBoxLayout *layoutOf(RichTextBox &box)
{
    return qobject_cast<RichTextBoxLayout *>(box.document()->documentLayout());
}

QString longNote(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        text += QStringLiteral("Paragraph %1 ").arg(i);
        for (int words = 0; words < (i * 7) % 40; ++words)
            text += QStringLiteral("word%1 ").arg(words);
        text += u'\n';
    }
    return text;
}

} // namespace

class TestRichTextBoxLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void laysOutAsQtDoes_data();
    void laysOutAsQtDoes();
    void composedTextAsQtHasIt_data();
    void composedTextAsQtHasIt();
    void editsKeepItExact_data();
    void editsKeepItExact();
    void cursorMovesByTheNewLines_data();
    void cursorMovesByTheNewLines();
    void showsTheEndOfALongNoteAtOnce();
    void viewKeepsWhatItShows_data();
    void viewKeepsWhatItShows();
};

void TestRichTextBoxLayout::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRichTextBoxLayout::laysOutAsQtDoes_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("paragraphs and fonts") << kParagraphs;
    QTest::newRow("margins, the larger of two between paragraphs")
        << QStringLiteral("<p style='margin-bottom:20px'>one</p><p style='margin-top:7px'>two</p>"
                          "<p style='margin-top:30px;margin-bottom:3px'>three</p><p>four</p>");
    QTest::newRow("indents and alignment")
        << QStringLiteral("<p style='margin-left:30px;margin-right:20px;text-indent:25px'>Indented from both "
                          "sides, the first line further in than the rest of them.</p>"
                          "<p align='center'>centred</p><p align='right'>right</p>"
                          "<p align='justify'>Justified text that fills every line but the last of the "
                          "paragraph from side to side.</p>");
    QTest::newRow("lists") << QStringLiteral(
        "<ul><li>a bullet</li><li>a bullet long enough to wrap onto a second line of its "
        "own</li></ul><ol><li>first</li><li>second</li></ol>"
        "<ul style='list-style-type:circle'><li>circle</li></ul>"
        "<ul style='list-style-type:square'><li>square</li></ul>");
    QTest::newRow("a word longer than the line") << QStringLiteral(
        "<p>short then averyveryveryveryveryveryveryverylongwordthatcannotfitinonelineatall "
        "and more</p>");
    QTest::newRow("line breaks and tabs") << QStringLiteral("<p>one<br>two<br><br>four\tafter a tab</p>");
    QTest::newRow("pictures") << QStringLiteral(
        "<p>before <img src='picture'> after</p><p><img src='picture' "
        "width='80' height='50'></p>");
    QTest::newRow("right to left") << QStringLiteral(
        "<p dir='rtl'>\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "
        "abc</p><p>left</p>");
    QTest::newRow("line heights") << QStringLiteral(
        "<p style='line-height:150%'>A paragraph with lines half again as high, long enough "
        "to show it.</p><p style='line-height:10px'>fixed height lines that wrap over "
        "two lines or more</p>");
    QTest::newRow("empty document") << QString();
}

// Laid out, the control's layout places, hits and draws everything as Qt's own does.
void TestRichTextBoxLayout::laysOutAsQtDoes()
{
    QFETCH(QString, html);
    Twins twins(html);
    QVERIFY(twins.layout->estimatedCount() > 0 || twins.ours.blockCount() == 1);
    twins.layout->layOutAll();
    QCOMPARE(twins.layout->estimatedCount(), 0);
    compareGeometry(twins.ours, twins.qts);

    compareHits(twins.ours, twins.qts);

    const int end = twins.qts.characterCount() - 1;
    for (const auto &[caret, from, to] :
        { std::tuple { 0, 0, 0 }, { end, std::min(2, end), end / 2 }, { end / 2, 0, end } }) {
        const QImage mine = drawn(twins.ours, caret, from, to);
        QVERIFY2(mine == drawn(twins.qts, caret, from, to),
            qPrintable(QStringLiteral("caret %1, selection %2-%3").arg(caret).arg(from).arg(to)));
    }
}

void TestRichTextBoxLayout::composedTextAsQtHasIt_data()
{
    // A negative paragraph counts from the last, a negative place from the paragraph's end.
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("at");
    QTest::newRow("in the first paragraph") << 0 << 5;
    QTest::newRow("in the last paragraph") << -1 << 10;
    QTest::newRow("at the end of the note") << -1 << -1;
}

// Text being composed with an input method lies, hits and draws as under Qt's layout, the caret
// within it too; below the note a hit gives the note's end, not a place in the composed text.
void TestRichTextBoxLayout::composedTextAsQtHasIt()
{
    QFETCH(int, paragraph);
    QFETCH(int, at);
    Twins twins(kParagraphs);
    twins.edit([=](QTextDocument &doc) {
        const QTextBlock block
            = doc.findBlockByNumber(paragraph < 0 ? doc.blockCount() + paragraph : paragraph);
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        block.layout()->setPreeditArea(at < 0 ? block.length() + at : at, QStringLiteral("composed"));
        cursor.endEditBlock();
    });
    twins.layout->layOutAll();
    compareGeometry(twins.ours, twins.qts);
    compareHits(twins.ours, twins.qts);
    // Below -1 the caret stands in the composed text: -2 at its start, -2 - n after n characters.
    for (int caret : { -2, -2 - 4, 0 })
        QVERIFY2(drawn(twins.ours, caret, 0, 0) == drawn(twins.qts, caret, 0, 0),
            qPrintable(QString::number(caret)));
}

using Edit = std::function<void(QTextDocument &)>;

void TestRichTextBoxLayout::editsKeepItExact_data()
{
    QTest::addColumn<Edit>("edit");
    const auto at = [](QTextDocument &doc, int from, int to = -1) {
        QTextCursor cursor(&doc);
        cursor.setPosition(from);
        if (to >= 0)
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        return cursor;
    };
    QTest::newRow("a character typed")
        << Edit([=](QTextDocument &doc) { at(doc, 10).insertText(QStringLiteral("xyz")); });
    QTest::newRow("a paragraph broken") << Edit([=](QTextDocument &doc) { at(doc, 30).insertBlock(); });
    QTest::newRow("two paragraphs joined") << Edit(
        [=](QTextDocument &doc) { at(doc, doc.findBlockByNumber(1).position()).deletePreviousChar(); });
    QTest::newRow("paragraphs deleted") << Edit([=](QTextDocument &doc) {
        at(doc, 5, doc.findBlockByNumber(3).position() + 4).removeSelectedText();
    });
    QTest::newRow("paragraphs pasted") << Edit([=](QTextDocument &doc) {
        at(doc, 40).insertText(QStringLiteral("one\ntwo that is a longer line than the others\nthree\n"));
    });
    QTest::newRow("a margin below, shared with the next paragraph") << Edit([=](QTextDocument &doc) {
        QTextBlockFormat format;
        format.setBottomMargin(25);
        at(doc, 0).mergeBlockFormat(format);
    });
    QTest::newRow("bold across paragraphs") << Edit([=](QTextDocument &doc) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        at(doc, 3, doc.characterCount() - 5).mergeCharFormat(bold);
    });
    QTest::newRow("a bullet list made") << Edit([=](QTextDocument &doc) {
        at(doc, 0, doc.findBlockByNumber(2).position()).createList(QTextListFormat::ListDisc);
    });
    QTest::newRow("typed at the end") << Edit([=](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("the end\nand after"));
    });
    QTest::newRow("deleted and undone") << Edit([=](QTextDocument &doc) {
        at(doc, 5, doc.characterCount() - 10).removeSelectedText();
        doc.undo();
    });
    QTest::newRow("everything deleted")
        << Edit([=](QTextDocument &doc) { at(doc, 0, doc.characterCount() - 1).removeSelectedText(); });
    // The undo puts paragraphs back into the list; Qt reports the change as ending before the last
    // of those it put back.
    QTest::newRow("deleted across a bulleted list and undone") << Edit([=](QTextDocument &doc) {
        at(doc, 0).insertText(QStringLiteral("one\ntwo\nthree\nfour\nfive\n\n\nafter the list\n"));
        at(doc, 0, doc.findBlockByNumber(4).position()).createList(QTextListFormat::ListDisc);
        at(doc, doc.findBlockByNumber(2).position() + 2, doc.findBlockByNumber(7).position())
            .removeSelectedText();
        doc.undo();
    });
}

// A small change to a laid-out note is laid out at once, and the paragraphs after it stay exact;
// whatever it leaves to be laid out later comes out as Qt's layout has it.
void TestRichTextBoxLayout::editsKeepItExact()
{
    QFETCH(Edit, edit);
    Twins twins(kParagraphs + kParagraphs);
    twins.layout->layOutAll();
    twins.qts.documentLayout()->documentSize();
    twins.edit(edit);
    // Qt's own layout as it lays out the whole document afresh: laying out only what it was told
    // changed, it can miss part of a change.
    twins.qts.markContentsDirty(0, twins.qts.characterCount());
    if (twins.layout->estimatedCount() == 0)
        compareGeometry(twins.ours, twins.qts);
    if (QTest::currentTestFailed())
        return;
    twins.layout->layOutAll();
    QCOMPARE(twins.layout->estimatedCount(), 0);
    compareGeometry(twins.ours, twins.qts);
}

void TestRichTextBoxLayout::cursorMovesByTheNewLines_data()
{
    QTest::addColumn<Edit>("change");
    QTest::newRow("a new width") << Edit([](QTextDocument &doc) { doc.setTextWidth(kWidth / 2); });
    QTest::newRow("a larger font over the whole note") << Edit([](QTextDocument &doc) {
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        QTextCharFormat large;
        large.setFontPointSize(18);
        all.mergeCharFormat(large);
    });
}

// After a change that leaves paragraphs to be laid out again, a cursor moving from line to line
// goes by their new lines, in the paragraphs not laid out again yet too.
void TestRichTextBoxLayout::cursorMovesByTheNewLines()
{
    QFETCH(Edit, change);
    Twins twins(kParagraphs + kParagraphs + kParagraphs + kParagraphs + kParagraphs);
    twins.layout->layOutAll();
    twins.qts.documentLayout()->documentSize();
    twins.edit(change);
    QVERIFY(twins.layout->estimatedCount() > 0);
    for (QTextCursor::MoveOperation move : { QTextCursor::Down, QTextCursor::Up }) {
        for (int start = 0; start < twins.qts.characterCount() - 1; start += 7) {
            QTextCursor mine(&twins.ours);
            QTextCursor theirs(&twins.qts);
            mine.setPosition(start);
            theirs.setPosition(start);
            mine.movePosition(move);
            theirs.movePosition(move);
            QVERIFY2(mine.position() == theirs.position(),
                qPrintable(QStringLiteral("%1 from %2: %3, Qt %4")
                               .arg(move == QTextCursor::Down ? "down" : "up")
                               .arg(start)
                               .arg(mine.position())
                               .arg(theirs.position())));
        }
    }
}

// The caret at the end of a long note is shown without laying out the whole note, and what the
// view shows stays in place while the rest is laid out in idle moments.
void TestRichTextBoxLayout::showsTheEndOfALongNoteAtOnce()
{
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString note = longNote(3000);
    box.setText(note);
    RichTextBoxLayout *layout = layoutOf(box);
    box.setSelStart(box.TextLength());
    box.ensureCursorVisible();
    QVERIFY2(layout->estimatedCount() > 2900, qPrintable(QString::number(layout->estimatedCount())));
    QVERIFY(box.viewport()->rect().contains(box.cursorRect()));

    const QRect caret = box.cursorRect();
    const QPoint middle(200, 150);
    const qsizetype shown = box.charFromPos(middle);
    QTRY_COMPARE_WITH_TIMEOUT(layout->estimatedCount(), 0, 20000);
    QCOMPARE(box.cursorRect(), caret);
    QCOMPARE(box.charFromPos(middle), shown);

    // All laid out, the note is as high as Qt's layout makes it.
    QTextDocument qts;
    qts.setDefaultFont(box.document()->defaultFont());
    qts.setPlainText(box.document()->toPlainText());
    qts.setTextWidth(box.document()->textWidth());
    QCOMPARE(box.document()->documentLayout()->documentSize(), qts.documentLayout()->documentSize());
    QCOMPARE(box.verticalScrollBar()->maximum(),
        qCeil(qts.documentLayout()->documentSize().height()) - box.viewport()->height());

    // A new width is laid out where it is shown, and the rest again in idle moments.
    box.resize(300, 300);
    QVERIFY2(layout->estimatedCount() > 2900, qPrintable(QString::number(layout->estimatedCount())));
    QTRY_COMPARE_WITH_TIMEOUT(layout->estimatedCount(), 0, 20000);
    qts.setTextWidth(box.document()->textWidth());
    QCOMPARE(box.document()->documentLayout()->documentSize(), qts.documentLayout()->documentSize());
}

void TestRichTextBoxLayout::viewKeepsWhatItShows_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("atTheEnd");
    QTest::newRow("narrow letters, in the middle") << QStringLiteral("il ") << false;
    QTest::newRow("wide letters, in the middle") << QStringLiteral("WM ") << false;
    QTest::newRow("narrow letters, near the end") << QStringLiteral("il ") << true;
    QTest::newRow("wide letters, near the end") << QStringLiteral("WM ") << true;
}

// Moved into a long note, then up a few lines once the idle pass has begun, the view keeps what
// it showed where it was while the rest of the note is laid out. Narrow letters take less room
// than estimated, wide ones more.
void TestRichTextBoxLayout::viewKeepsWhatItShows()
{
    QFETCH(QString, word);
    QFETCH(bool, atTheEnd);
    RichTextBox box;
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QString note;
    for (int i = 0; i < 2000; ++i)
        note += QString::number(i) + u' ' + word.repeated(10 + (i * 7) % 40) + u'\n';
    box.setText(note);
    RichTextBoxLayout *layout = layoutOf(box);
    QScrollBar *bar = box.verticalScrollBar();
    if (atTheEnd) {
        box.setSelStart(box.TextLength());
        box.ensureCursorVisible();
    } else {
        bar->setValue(bar->maximum() / 2);
    }
    box.viewport()->repaint();
    // A few idle moments: enough for the screenfuls nearest the view.
    const int shownFirst = layout->estimatedCount();
    QTRY_VERIFY(layout->estimatedCount() < shownFirst - 20);

    // The layout's own hit test: unlike the control's, it lays out nothing but what it hits.
    const auto shownAt = [&](int y) { return layout->hitTest(QPointF(200, bar->value() + y), Qt::FuzzyHit); };
    const int lines = 3 * box.fontMetrics().lineSpacing();
    const int shown = shownAt(150 - lines);
    bar->setValue(bar->value() - lines);
    box.viewport()->repaint();
    QTRY_COMPARE_WITH_TIMEOUT(layout->estimatedCount(), 0, 20000);
    QCOMPARE(shownAt(150), shown);
}

QTEST_MAIN(TestRichTextBoxLayout)
#include "tst_rich_text_box_layout.moc"
