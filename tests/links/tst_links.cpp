/*
 * Tests link handling in the rich text box: recognising link words, converting twips to pixels,
 * finding the word under the mouse and switching the pointer, and colouring mail addresses and
 * prefixed links in a start-up pass. It also covers colouring a link on key release while typing,
 * mapping key combinations to shortcuts, and opening a clicked link through the shell. Most checks
 * read the result back through colouredView. init builds a fresh box with a fixed font and size
 * and wires KeyUp to colorTypedLink, and cleanup destroys it. Three tests repeat the lookup, the
 * pass and typing on notes of about 100 000 characters.
 */
#include "links/editing_keys.h"
#include "links/hyperlink_lookup.h"
#include "links/link_colouring.h"
#include "links/link_opening.h"
#include "links/link_rules.h"
#include "links/mail_address.h"
#include "links/text_scan.h"
#include "platform/rich_text_box.h"
#include "tests/support/doubles.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <memory>

Q_DECLARE_METATYPE(Shortcut)

namespace {

const QString kSeeLink = QStringLiteral("see www.ab now");

// The notes as a reader sees the links in them: a character that is blue and underlined shows
// as itself, a plain one as '_', one that has only one of the two as '!'. Line breaks read '_'.
QString colouredView(const RichTextBox &box, qsizetype from = 0, qsizetype length = -1)
{
    // A length of -1 reads to the end of the notes.
    const QString text = box.textMid(from, length);
    QString view;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            view += u'_';
            continue;
        }
        QTextCursor cursor(box.document());
        // A cursor's charFormat is the format of the character before it, so the cursor goes one
        // past the character being read.
        cursor.setPosition(int(box.toDocumentPosition(from + i)) + 1);
        const QTextCharFormat format = cursor.charFormat();
        // Only pure blue (0, 0, 255) counts; any other shade reads as not blue.
        const bool blue = format.foreground().color() == QColor(0, 0, 255);
        const bool underlined = format.fontUnderline();
        view += blue && underlined ? text[i] : (blue || underlined ? u'!' : u'_');
    }
    return view;
}

// Notes read from the rich text body given, with blue as colour 1 and red as colour 2.
bool loadNotes(RichTextBox &box, const QByteArray &body)
{
    // The file lives in a temporary folder that is deleted when this function returns, after
    // LoadFile has read it.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("notes.rtf")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    // The header sets Arial as font 0 and a colour table with an empty entry 0, blue as 1 and red
    // as 2, then opens a 10-point paragraph. The body follows, and one brace closes the group.
    file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
               "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 ");
    file.write(body);
    file.write("}");
    file.close();
    // Succeeds only when the loader reports the file as rich text, not merely that it opened.
    return box.LoadFile(file.fileName()).report.isRtf;
}

// A point inside the character at a text position, in pixels from the control's corner; with
// rightOfLine, a point well right of the end of that character's line.
QPoint pointAt(const RichTextBox &box, qsizetype pos, bool rightOfLine = false)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(int(box.toDocumentPosition(pos)));
    const QRect left = box.cursorRect(cursor);
    QPoint inViewport;
    if (rightOfLine) {
        cursor.movePosition(QTextCursor::EndOfLine);
        // 60 pixels right of the cursor at the line's end, at the height of the character.
        inViewport = QPoint(box.cursorRect(cursor).x() + 60, left.center().y());
    } else {
        cursor.setPosition(int(box.toDocumentPosition(pos + 1)));
        // Midway between the left edges of this character and the next, so the point falls inside
        // the character rather than on its border.
        inViewport = QPoint((left.x() + box.cursorRect(cursor).x()) / 2, left.center().y());
    }
    // cursorRect gives viewport coordinates, so the point is shifted by the viewport's offset
    // within the control.
    return box.viewport()->mapTo(&box, inViewport);
}

QString lookUp(RichTextBox &box, qsizetype pos, bool rightOfLine = false)
{
    const QPoint pixels = pointAt(box, pos, rightOfLine);
    const int perPixel = box.twipsPerPixel();
    // GetHyperlink takes twips, so each pixel coordinate is multiplied by twipsPerPixel.
    return GetHyperlink(box, float(pixels.x() * perPixel), float(pixels.y() * perPixel));
}

// Plain lines up to past position 75 000, a link and a mail address, and plain lines again up
// to 100 000 characters.
QString longNotes()
{
    const QString plain = QStringLiteral("plain words of a long note without any link in it\r\n");
    QString text;
    // Each plain line is 51 characters, including its line break, so the link line starts at the
    // first multiple of 51 at or past 75 000.
    while (text.size() < 75000)
        text += plain;
    // These two lines are 25 + 32 = 57 characters, the stretch longNotesStartupPass reads.
    text += QStringLiteral("see www.far.example now\r\nmail someone@far.example today\r\n");
    while (text.size() < 100000)
        text += plain;
    return text;
}

// Counts the pointer changes of a widget.
class CursorChanges : public QObject
{
public:
    using QObject::QObject;
    int count = 0;

protected:
    // Counts CursorChange events and passes every event on, so it never consumes one.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::CursorChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void isLink_data();
    void isLink();

    void twipsToPixels_data();
    void twipsToPixels();
    void lookup_data();
    void lookup();
    void lookupWritesThePointerOnlyWhenItChanges();

    void mailAddresses_data();
    void mailAddresses();
    void startupPass_data();
    void startupPass();
    void startupPassLeavesTheNotesUnchanged();
    void startupPassOverColouredNotes_data();
    void startupPassOverColouredNotes();
    void startupPassLeavesNothingToUndo();
    void startupPassWithoutLinksKeepsTheSelection();
    void formatHyperlinksIsOneUndoStep();
    void searchFindsWhatFindFinds_data();
    void searchFindsWhatFindFinds();

    void typing_data();
    void typing();

    void shortcuts_data();
    void shortcuts();

    void click_data();
    void click();

    void longNotesLookup();
    void longNotesStartupPass();
    void longNotesTyping();

private:
    void showBox(const QString &text);

    std::unique_ptr<RichTextBox> m_box;
};

void TestLinks::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestLinks::init()
{
    m_box = std::make_unique<RichTextBox>();
    // A known font and window size fix the layout that pointAt measures.
    m_box->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    m_box->resize(480, 320);
    // The typing tests rely on this connection: each released key's code goes to colorTypedLink.
    connect(m_box.get(), &RichTextBox::KeyUp, m_box.get(),
        [box = m_box.get()](int keyCode, int) { colorTypedLink(*box, keyCode); });
}

void TestLinks::cleanup()
{
    // Destroys the box after each test, so no text, format or pointer carries into the next.
    m_box.reset();
}

void TestLinks::showBox(const QString &text)
{
    m_box->setText(text);
    m_box->show();
    // Pixel lookups need an exposed, laid-out window, so tests that use pointAt call this rather
    // than setText alone.
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
}

void TestLinks::isLink_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("prefixed");
    QTest::addColumn<bool>("link");

    // Each known prefix followed by one letter must count both as prefixed and as a link.
    for (QStringView prefix : linkPrefixes)
        QTest::addRow("%s", prefix.toUtf8().constData()) << prefix.toString() + u'x' << true << true;
    QTest::newRow("prefix alone") << "www." << true << true;
    QTest::newRow("shorter than the prefix") << "www" << false << false;
    // Prefix matching is case-sensitive and works only at the start of the word, as the upper-case
    // and bracket rows show.
    QTest::newRow("upper case") << "HTTP://X" << false << false;
    QTest::newRow("https is no http") << "https" << false << false;
    QTest::newRow("prefix after a bracket") << "(www.ab)" << false << false;
    // A word with an at sign counts as a link without any prefix; "@" alone counts too.
    QTest::newRow("mail address") << "a@b" << false << true;
    QTest::newRow("lone at sign") << "@" << false << true;
    QTest::newRow("plain word") << "plain" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestLinks::isLink()
{
    QFETCH(QString, word);
    QFETCH(bool, prefixed);
    QFETCH(bool, link);
    QCOMPARE(isPrefixedLink(word), prefixed);
    // The leading :: names the global function, not this slot.
    QCOMPARE(::isLink(word), link);
}

void TestLinks::twipsToPixels_data()
{
    QTest::addColumn<float>("twips");
    QTest::addColumn<int>("pixels");

    // Worked, at 15 twips per pixel: twips are rounded half to even, then divided with truncation
    // toward zero. 44.5 rounds to 44 and gives 2, 59.5 rounds to 60 and gives 4, 59 gives 3, and
    // -20 gives -1.
    QTest::newRow("zero") << 0.0f << 0;
    QTest::newRow("whole pixel") << 45.0f << 3;
    QTest::newRow("remainder dropped") << 59.0f << 3;
    QTest::newRow("half rounds down to even") << 44.5f << 2;
    QTest::newRow("half rounds up to even") << 59.5f << 4;
    QTest::newRow("just under a pixel") << 14.4f << 0;
    QTest::newRow("negative, towards zero") << -20.0f << -1;
    // A value far past int range expects the bounded result (1 << 29) / 15, and NaN expects 0.
    QTest::newRow("far beyond any screen") << 3e30f << (1 << 29) / 15;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestLinks::twipsToPixels()
{
    QFETCH(float, twips);
    QFETCH(int, pixels);
    QCOMPARE(::twipsToPixels(twips, 15), pixels);
}

void TestLinks::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("pos");
    QTest::addColumn<bool>("rightOfLine");
    QTest::addColumn<int>("pointerBefore");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("pointer");

    const int plain = RichTextBox::DefaultPointer;
    const int hand = RichTextBox::CustomPointer;
    // Every position of the line, starting from the other pointer so that each write shows.
    const QStringList words = { "", "see", "see", "see", "", "www.ab", "www.ab", "www.ab", "www.ab", "www.ab",
        "www.ab", "", "now", "now" };
    for (qsizetype pos = 0; pos < kSeeLink.size(); ++pos) {
        const bool link = words[pos] == QLatin1String("www.ab");
        // Position 0 is the exception: the lookup reports no word there and leaves the pointer
        // alone, so it starts and ends on the custom pointer.
        const int before = pos == 0 ? hand : (link ? plain : hand);
        const int after = pos == 0 ? hand : (link ? hand : plain);
        QTest::addRow("'%s' at %lld '%c'", qPrintable(kSeeLink), qlonglong(pos), kSeeLink[pos].toLatin1())
            << kSeeLink << pos << false << before << words[pos] << after;
    }

    QTest::newRow("first character keeps the default pointer")
        << "www.ab x" << qsizetype(0) << false << plain << "" << plain;
    // Right of a line's end, no word is found and the default pointer is set, even though the line
    // ends with a link.
    QTest::newRow("right of a line's end")
        << "see www.ab\r\nnext" << qsizetype(10) << true << hand << "" << plain;
    QTest::newRow("last letter before a line break")
        << "see www.ab\r\nnext" << qsizetype(9) << false << plain << "www.ab" << hand;
    QTest::newRow("link starting a line")
        << "first\r\nwww.ab next" << qsizetype(7) << false << plain << "www.ab" << hand;
    // With an upper-case prefix the word is still reported, but the pointer shows no link.
    QTest::newRow("upper case") << "see WWW.AB now" << qsizetype(9) << false << hand << "WWW.AB" << plain;
    QTest::newRow("mail address") << "mail a@b now" << qsizetype(7) << false << plain << "a@b" << hand;
    QTest::newRow("address without a domain")
        << "to x@ now" << qsizetype(5) << false << plain << "x@" << hand;
    QTest::newRow("prefix after a bracket")
        << "see (www.ab) now" << qsizetype(10) << false << hand << "(www.ab)" << plain;
    QTest::newRow("tab belongs to the word")
        << "see a\twww.ab now" << qsizetype(11) << false << hand << "a\twww.ab" << plain;
    QTest::newRow("https at the end of the notes")
        << "go https://a" << qsizetype(11) << false << plain << "https://a" << hand;
}

void TestLinks::lookup()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, pos);
    QFETCH(bool, rightOfLine);
    QFETCH(int, pointerBefore);
    QFETCH(QString, word);
    QFETCH(int, pointer);

    showBox(text);
    m_box->setMousePointer(pointerBefore);
    QCOMPARE(lookUp(*m_box, pos, rightOfLine), word);
    QCOMPARE(m_box->MousePointer(), pointer);
}

void TestLinks::lookupWritesThePointerOnlyWhenItChanges()
{
    showBox(kSeeLink);
    CursorChanges changes;
    // Pointer changes are counted on the viewport, where the control's cursor is set.
    m_box->viewport()->installEventFilter(&changes);

    QCOMPARE(lookUp(*m_box, 9), QStringLiteral("www.ab"));
    // Moving onto the link changes the pointer once, and a second lookup inside the same link does
    // not write it again.
    QCOMPARE(changes.count, 1);
    QCOMPARE(lookUp(*m_box, 6), QStringLiteral("www.ab"));
    QCOMPARE(changes.count, 1);
    QCOMPARE(lookUp(*m_box, 13), QStringLiteral("now"));
    // Leaving the link for "now" makes the second change, and staying in "now" makes none.
    QCOMPARE(changes.count, 2);
    QCOMPARE(lookUp(*m_box, 12), QStringLiteral("now"));
    QCOMPARE(changes.count, 2);
    QCOMPARE(m_box->MousePointer(), int(RichTextBox::DefaultPointer));
}

void TestLinks::mailAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("view");

    // Each row gives the notes and the view colouredView must show after FormatMailAddress.
    QTest::newRow("address in a sentence") << "mail user@example.com now"
                                           << "_____user@example.com____";
    QTest::newRow("angle brackets stay plain") << "<user@example.com>"
                                               << "_user@example.com_";
    QTest::newRow("address at the start") << "user@example.com"
                                          << "user@example.com";
    // The views mark exactly which characters end up coloured, here only the at sign.
    QTest::newRow("cleaned address not in the notes") << "a<user@example.com"
                                                      << "______@___________";
    QTest::newRow("cleaned address found further on") << "a<b@c.d x ab@c.d"
                                                      << "__________ab@c.d";
    QTest::newRow("bracketed, then plain") << "<a@b.com> and x@y.org"
                                           << "_a@b.com______x@y.org";
    QTest::newRow("two on one line") << "a@b.com and c@d.org x"
                                     << "a@b.com_____c@d.org__";
    QTest::newRow("no at sign") << "no address here."
                                << "________________";
    QTest::newRow("at sign first") << "@x.com first"
                                   << "____________";
    QTest::newRow("hyphen after the dot ends it") << "mail a@b.c-d"
                                                  << "_____a@b.c__";
    QTest::newRow("second dot ends it") << "at a@b.c.d x"
                                        << "___a@b.c____";
    // As these rows show, colouring can run past spaces and a line break up to the first dot, and
    // with no dot at all it runs to the end of the notes.
    QTest::newRow("runs on to the first dot") << "write a@b today. Bye"
                                              << "______a@b today.____";
    QTest::newRow("over a line break to the dot") << "a@b\r\nc.com x"
                                                  << "a@b__c.com__";
    QTest::newRow("no dot: to the end") << "to a@b then"
                                        << "___a@b then";
    QTest::newRow("dot before the at sign") << "see x.@y.z"
                                            << "____x.____";
    QTest::newRow("one stretch holds the next") << "a@b c@d.com x"
                                                << "a@b c@d.com__";
}

void TestLinks::mailAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, view);

    m_box->setText(text);
    // FormatMailAddress is expected to return an empty result for every row here.
    QVERIFY(FormatMailAddress(*m_box).isEmpty());
    QCOMPARE(colouredView(*m_box), view);
    // Colouring must leave the text itself untouched.
    QCOMPARE(m_box->Text(), text);
}

void TestLinks::startupPass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix"); // empty: the whole start-up pass
    QTest::addColumn<QString>("view");

    QTest::newRow("link before a line break") << "see www.ab now\r\nnext"
                                              << ""
                                              << "____www.ab__________";
    // On the last line, colouring runs from the link to the end of the notes; on a line followed
    // by a break it stops before the next space.
    QTest::newRow("last line runs to the end") << "see www.ab now"
                                               << ""
                                               << "____www.ab now";
    // Searching starts at position 1, so a link at position 0 stays plain.
    QTest::newRow("first character is never searched") << "www.ab now\r\n"
                                                       << ""
                                                       << "____________";
    QTest::newRow("case is ignored") << "see WWW.AB now\r\n"
                                     << ""
                                     << "____WWW.AB______";
    // The prefix is found inside "xwww.ab", and colouring starts at the prefix, not at the word.
    QTest::newRow("prefix inside a word") << "see xwww.ab now\r\n"
                                          << ""
                                          << "_____www.ab______";
    QTest::newRow("link starting a later line") << "x\r\nwww.ab y\r\n"
                                                << ""
                                                << "___www.ab____";
    // On the last line, colouring runs from the first link to the end, covering the plain "b" and
    // "c" too.
    QTest::newRow("two links on the last line") << "a www.x b http:y c"
                                                << ""
                                                << "__www.x b http:y c";
    QTest::newRow("https") << "go https://a.b now\r\n"
                           << ""
                           << "___https://a.b______";
    QTest::newRow("addresses and prefixes") << "mail a@b.com and ftp:x\r\n"
                                            << ""
                                            << "_____a@b.com_____ftp:x__";
    // A tab does not stop the colouring, but the following space does.
    QTest::newRow("tab does not end a link") << "a\twww.x\ty z\r\n"
                                             << ""
                                             << "__www.x\ty____";
    // With a prefix given, FormatHyperlinks colours only links starting with that prefix.
    QTest::newRow("one prefix only") << "see www.a ftp:b\r\n"
                                     << "ftp:"
                                     << "__________ftp:b__";
}

void TestLinks::startupPass()
{
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(QString, view);

    m_box->setText(text);
    if (prefix.isEmpty())
        runStartupLinkPass(*m_box);
    else
        FormatHyperlinks(*m_box, prefix);
    QCOMPARE(colouredView(*m_box), view);
    QCOMPARE(m_box->Text(), text);
}

void TestLinks::startupPassLeavesTheNotesUnchanged()
{
    m_box->setText(QStringLiteral("see www.ab now\r\nmail a@b.com\r\nlast http:x y"));
    // The pass must not emit EditedByUser.
    QSignalSpy edited(m_box.get(), &RichTextBox::EditedByUser);
    runStartupLinkPass(*m_box);
    QCOMPARE(edited.count(), 0);
    // The last line's link is still coloured through to the end of the notes.
    QVERIFY(colouredView(*m_box).contains(QLatin1String("http:x y")));
}

void TestLinks::startupPassOverColouredNotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("stretches"); // what the pass colours: "from-to,..." of the text
    QTest::addColumn<qsizetype>("caret");

    const QString link = QStringLiteral("____www.ab_______");
    QTest::newRow("already a link") << QByteArray("see \\cf1\\ul www.ab\\cf0\\ulnone  now\\par x") << link
                                    << "4-10" << qsizetype(5);
    QTest::newRow("blue, not underlined") << QByteArray("see \\cf1 www.ab\\cf0  now\\par x") << link << "4-10"
                                          << qsizetype(5);
    QTest::newRow("underlined, not blue") << QByteArray("see \\ul www.ab\\ulnone  now\\par x") << link << "4-10"
                                          << qsizetype(5);
    QTest::newRow("underlined in red") << QByteArray("see \\cf2\\ul www.ab\\cf0\\ulnone  now\\par x") << link
                                       << "4-10" << qsizetype(5);
    QTest::newRow("partly a link") << QByteArray("see \\cf1\\ul www\\cf0\\ulnone .ab now\\par x") << link
                                   << "4-10" << qsizetype(5);
    QTest::newRow("bold link") << QByteArray("see \\cf1\\ul\\b www.ab\\cf0\\ulnone\\b0  now\\par x") << link
                               << "4-10" << qsizetype(5);
    // When the link format already runs on into " now", the pass leaves it, and the view shows "
    // now" coloured.
    QTest::newRow("link format runs on") << QByteArray("see \\cf1\\ul www.ab now\\cf0\\ulnone\\par x")
                                         << "____www.ab now___" << "4-10" << qsizetype(5);
    // The address is coloured from 5 to 15, across the paragraph break between "a@b" and "c.com".
    QTest::newRow("address over a plain break")
        << QByteArray("mail \\cf1\\ul a@b\\cf0\\ulnone\\par\\cf1\\ul c.com\\cf0\\ulnone  x")
        << "_____a@b__c.com__" << "5-15" << qsizetype(7);
    QTest::newRow("address over a coloured break")
        << QByteArray("mail \\cf1\\ul a@b\\par c.com\\cf0\\ulnone  x") << "_____a@b__c.com__" << "5-15"
        << qsizetype(7);
    QTest::newRow("links on both sides of a line break")
        << QByteArray("a \\cf1\\ul www.x\\line www.y\\cf0\\ulnone  b\\par c") << "__www.x__www.y_____"
        << "2-7,9-14" << qsizetype(10);
}

// Colours what is not a link yet and leaves what is, with the caret and the saved notes exactly
// as colouring every stretch through the control's selection leaves them.
void TestLinks::startupPassOverColouredNotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, view);
    QFETCH(QString, stretches);
    QFETCH(qsizetype, caret);

    // A second box, loaded with the same body, is coloured stretch by stretch through its
    // selection. That gives the RTF the pass must reproduce.
    RichTextBox selected;
    // Both boxes start from the same font, so any difference in their RTF comes from the
    // colouring.
    selected.setFont(m_box->font());
    QVERIFY(loadNotes(*m_box, body));
    QVERIFY(loadNotes(selected, body));
    runStartupLinkPass(*m_box);
    QCOMPARE(colouredView(*m_box), view);
    QCOMPARE(m_box->SelStart(), caret);
    QCOMPARE(m_box->SelLength(), qsizetype(0));

    for (const QString &stretch : stretches.split(u',')) {
        // Worked: "4-10" sets start 4 and length 6.
        const qsizetype from = stretch.section(u'-', 0, 0).toLongLong();
        selected.setSelStart(from);
        selected.setSelLength(stretch.section(u'-', 1, 1).toLongLong() - from);
        formatSelectionAsLink(selected);
    }
    QCOMPARE(m_box->TextRTF(), selected.TextRTF());
}

void TestLinks::startupPassLeavesNothingToUndo()
{
    m_box->setText(QStringLiteral("see www.ab now\r\nmail a@b.com\r\nlast"));
    runStartupLinkPass(*m_box);
    QCOMPARE(colouredView(*m_box), QStringLiteral("____www.ab___________a@b.com______"));
    // The pass's colouring is not left on the undo stack, yet undo remains enabled.
    QVERIFY(!m_box->document()->isUndoAvailable());
    QVERIFY(m_box->document()->isUndoRedoEnabled());
}

// With nothing found, no search selected anything, so the selection is where it was.
void TestLinks::startupPassWithoutLinksKeepsTheSelection()
{
    m_box->setText(QStringLiteral("no links\r\nin these notes"));
    m_box->setSelStart(3);
    m_box->setSelLength(5);
    runStartupLinkPass(*m_box);
    QCOMPARE(m_box->SelStart(), qsizetype(3));
    QCOMPARE(m_box->SelLength(), qsizetype(5));
    // Nothing is coloured anywhere: one '_' per character.
    QCOMPARE(colouredView(*m_box), QString(m_box->TextLength(), u'_'));
}

// Undo takes all the colouring of one call away at once, never link by link.
void TestLinks::formatHyperlinksIsOneUndoStep()
{
    const QString text = QStringLiteral("a www.x b\r\nc www.y d\r\ne www.z f\r\n");
    m_box->setText(text);
    FormatHyperlinks(*m_box, QStringLiteral("www."));
    QCOMPARE(colouredView(*m_box), QStringLiteral("__www.x______www.y______www.z____"));
    // One undo removes the colouring of all three links.
    m_box->document()->undo();
    QCOMPARE(colouredView(*m_box), QString(text.size(), u'_'));
    // Nothing is left to undo, so the three links were a single step.
    QVERIFY(!m_box->document()->isUndoAvailable());
}

void TestLinks::searchFindsWhatFindFinds_data()
{
    QTest::addColumn<QString>("text");

    // The rows stress case-insensitive matching: mixed case, overlapping hits, hits at or cut off
    // at the end, letters with unusual case folding, surrogate pairs, fullwidth forms, and a hit
    // at position 0.
    QTest::newRow("either case") << QStringLiteral("x www.a WWW.b Www.c wWw.d HTTP:e Mailto:f");
    QTest::newRow("overlapping") << QStringLiteral("xwwww.a @@@ wwwww.");
    QTest::newRow("at the very end") << QStringLiteral("x irc:");
    QTest::newRow("cut short at the end") << QStringLiteral("x palace");
    QTest::newRow("long s folds to s") << QStringLiteral("x http\u017F://a HTTP\u017F:b");
    QTest::newRow("Kelvin sign, dotted and dotless i")
        << QStringLiteral("x \u212Aaim: \u0130rc:a \u0131rc:b a\u0130m:c");
    QTest::newRow("surrogate pairs") << QStringLiteral("x \U0001D416ww.a w\U0001D430w.b www.\U0001F600 \U0001F600@");
    QTest::newRow("fullwidth letters") << QStringLiteral("x \uFF57\uFF57\uFF57.a \uFF20");
    QTest::newRow("first character") << QStringLiteral("@www.a");
}

// The pass finds its links in one reading of the text; it must find exactly what a run of the
// control's Find from each hit to the next finds.
void TestLinks::searchFindsWhatFindFinds()
{
    QFETCH(QString, text);

    m_box->setText(text);
    // The at sign is searched along with each link prefix in startupLinkOrder.
    std::vector<QStringView> words { u"@" };
    words.insert(words.end(), startupLinkOrder.begin(), startupLinkOrder.end());
    // One hit list per word, searching from position 1.
    const std::vector<std::vector<qsizetype>> found = findAllIgnoringCase(m_box->Text(), words, 1);
    QCOMPARE(found.size(), words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        const QString word = words[w].toString();
        QList<qsizetype> byFind;
        // Find restarts one past each hit, and the loop ends on any result not greater than 0,
        // which includes not found.
        for (qsizetype c = m_box->Find(word, 1, m_box->TextLength()); c > 0;
             c = m_box->Find(word, c + 1, m_box->TextLength()))
            byFind.append(c);
        QCOMPARE(QList<qsizetype>(found[w].begin(), found[w].end()), byFind);
    }
}

void TestLinks::typing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("view");
    QTest::addColumn<qsizetype>("caret");

    // Each row types text, presses one key, types more, then gives the expected view and caret.
    QTest::newRow("space") << "www.ab" << int(Qt::Key_Space) << "next"
                           << "www.ab_____" << qsizetype(11);
    QTest::newRow("enter") << "www.ab" << int(Qt::Key_Return) << "x"
                           << "www.ab___" << qsizetype(9);
    QTest::newRow("mail address") << "a@b" << int(Qt::Key_Space) << ""
                                  << "a@b_" << qsizetype(4);
    QTest::newRow("upper case") << "WWW.AB" << int(Qt::Key_Space) << ""
                                << "_______" << qsizetype(7);
    QTest::newRow("prefix inside a word") << "xwww.ab" << int(Qt::Key_Space) << ""
                                          << "________" << qsizetype(8);
    QTest::newRow("second word") << "see www.ab" << int(Qt::Key_Space) << ""
                                 << "____www.ab_" << qsizetype(11);
    // The typed "\r" also becomes a two-character break: the caret is at 1 + 2 + 6 + 1 = 10.
    QTest::newRow("link starting a line") << "x\rwww.ab" << int(Qt::Key_Space) << ""
                                          << "___www.ab_" << qsizetype(10);
    QTest::newRow("https with enter") << "https://x" << int(Qt::Key_Return) << ""
                                      << "https://x__" << qsizetype(11);
    QTest::newRow("plain word") << "hello" << int(Qt::Key_Space) << ""
                                << "______" << qsizetype(6);
    // Tab is typed as a character but does not trigger colouring.
    QTest::newRow("other keys colour nothing") << "www.ab" << int(Qt::Key_Tab) << ""
                                               << "_______" << qsizetype(7);
}

void TestLinks::typing()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(QString, view);
    QFETCH(qsizetype, caret);

    showBox(QString());
    QTest::keyClicks(m_box.get(), before);
    QTest::keyClick(m_box.get(), Qt::Key(key));
    QTest::keyClicks(m_box.get(), after);
    QCOMPARE(colouredView(*m_box), view);
    QCOMPARE(m_box->SelStart(), caret);
    QCOMPARE(m_box->SelLength(), qsizetype(0));
}

void TestLinks::shortcuts_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("shift");
    QTest::addColumn<Shortcut>("shortcut");

    // The row names spell out each key code and modifier mask. Copy, cut, paste and save map only
    // with their exact modifiers, while Delete gives MarkChanged with every modifier set tried.
    QTest::newRow("Ctrl+X") << 88 << 2 << Shortcut::Cut;
    QTest::newRow("Ctrl+C") << 67 << 2 << Shortcut::Copy;
    QTest::newRow("Ctrl+Insert") << 45 << 2 << Shortcut::Copy;
    QTest::newRow("Ctrl+V") << 86 << 2 << Shortcut::Paste;
    QTest::newRow("Shift+Insert") << 45 << 1 << Shortcut::Paste;
    QTest::newRow("Ctrl+S") << 83 << 2 << Shortcut::Save;
    QTest::newRow("Delete") << 46 << 0 << Shortcut::MarkChanged;
    QTest::newRow("Shift+Delete") << 46 << 1 << Shortcut::MarkChanged;
    QTest::newRow("Ctrl+Alt+Delete") << 46 << 6 << Shortcut::MarkChanged;
    QTest::newRow("Ctrl+Shift+C") << 67 << 3 << Shortcut::None;
    QTest::newRow("Ctrl+Alt+V") << 86 << 6 << Shortcut::None;
    QTest::newRow("C alone") << 67 << 0 << Shortcut::None;
    QTest::newRow("Insert alone") << 45 << 0 << Shortcut::None;
    QTest::newRow("Shift+X") << 88 << 1 << Shortcut::None;
    QTest::newRow("Ctrl+A") << 65 << 2 << Shortcut::None;
    QTest::newRow("no key") << 0 << 2 << Shortcut::None;
}

void TestLinks::shortcuts()
{
    QFETCH(int, keyCode);
    QFETCH(int, shift);
    QFETCH(Shortcut, shortcut);
    QCOMPARE(shortcutFor(keyCode, shift), shortcut);
}

void TestLinks::click_data()
{
    QTest::addColumn<QString>("currentLink");
    QTest::addColumn<QString>("opened"); // empty: nothing is opened

    // The second column is the file passed to the shell; an address without a prefix gets
    // "mailto:" in front.
    QTest::newRow("www") << "www.ab"
                         << "www.ab";
    QTest::newRow("http") << "http://a.b/c?d=1"
                          << "http://a.b/c?d=1";
    QTest::newRow("mail address") << "a@b.com"
                                  << "mailto:a@b.com";
    QTest::newRow("mailto with an address") << "mailto:a@b.com"
                                            << "mailto:a@b.com";
    QTest::newRow("address without a domain") << "x@"
                                              << "mailto:x@";
    QTest::newRow("plain word") << "plain"
                                << "";
    QTest::newRow("empty word") << ""
                                << "";
    // Case and brackets matter as they do in isLink, so these open nothing.
    QTest::newRow("upper-case prefix") << "HTTP://A.B"
                                       << "";
    QTest::newRow("prefix after a bracket") << "(www.ab)"
                                            << "";
}

void TestLinks::click()
{
    QFETCH(QString, currentLink);
    QFETCH(QString, opened);

    RecordingShell shell;
    openLink(shell, currentLink);
    if (opened.isEmpty()) {
        QVERIFY(shell.calls.isEmpty());
        return;
    }
    QCOMPARE(shell.calls.size(), 1);
    const RecordingShell::Call &call = shell.calls.first();
    QCOMPARE(call.verb, QStringLiteral("Open"));
    QCOMPARE(call.file, opened);
    // Parameters must be an empty string rather than a null one, while the directory must be null.
    QVERIFY(!call.parameters.isNull());
    QVERIFY(call.parameters.isEmpty());
    QVERIFY(call.directory.isNull());
    QCOMPARE(call.showCommand, 1);
}

void TestLinks::longNotesLookup()
{
    const QString text = longNotes();
    const qsizetype link = text.indexOf(QLatin1String("www.far"));
    QVERIFY(link > 70000);
    showBox(text);
    // Scrolls the link into view, so pointAt measures a visible line.
    m_box->setSelStart(link);
    m_box->ensureCursorVisible();

    m_box->setMousePointer(RichTextBox::DefaultPointer);
    QCOMPARE(lookUp(*m_box, link + 5), QStringLiteral("www.far.example"));
    QCOMPARE(m_box->MousePointer(), int(RichTextBox::CustomPointer));
    // link - 2 lies in "see", which ends one space before the link.
    QCOMPARE(lookUp(*m_box, link - 2), QStringLiteral("see"));
    QCOMPARE(m_box->MousePointer(), int(RichTextBox::DefaultPointer));
}

void TestLinks::longNotesStartupPass()
{
    const QString text = longNotes();
    const qsizetype link = text.indexOf(QLatin1String("see www.far"));
    QVERIFY(link > 70000);
    m_box->setText(text);
    runStartupLinkPass(*m_box);
    // 57 characters cover the link line and the mail line.
    QCOMPARE(colouredView(*m_box, link, 57),
        QStringLiteral("____www.far.example___________someone@far.example________"));
    // The last 30 characters are plain lines and stay uncoloured.
    QCOMPARE(colouredView(*m_box, text.size() - 30), QString(30, u'_'));
}

void TestLinks::longNotesTyping()
{
    showBox(longNotes());
    const qsizetype end = m_box->TextLength();
    QVERIFY(end >= 100000);
    m_box->setSelStart(end);
    // 22 characters are typed, then the space: 23 in all.
    QTest::keyClicks(m_box.get(), QStringLiteral("then www.typed.example"));
    QTest::keyClick(m_box.get(), Qt::Key_Space);
    // "then " stays plain, the 17-character link is coloured, and the space stays plain.
    QCOMPARE(colouredView(*m_box, end), QStringLiteral("_____www.typed.example_"));
    QCOMPARE(m_box->SelStart(), end + 23);
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
