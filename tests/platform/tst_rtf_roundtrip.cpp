/*
 * Checks that writing a document to RTF and reading it back loses nothing a reader would see.
 * Documents come from three sources: a seeded random generator, hand-built cases for single
 * formats, and the .rtf files of a corpus directory. Each document goes through rtf::write and
 * then rtf::read into a fresh document. Both documents are turned into one BlockLook per
 * paragraph, holding one CharLook per UTF-16 unit, with the document's default font filled in
 * wherever a format leaves a property unset. firstDifference reports the first mismatch, and
 * roundTrip also fails when the read report finds the output not RTF, not well formed, or losing
 * anything.
 */
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>
#include <optional>

namespace {

// What a reader of the document sees of one character, with the document's own font filled in
// where the character does not name one.
struct CharLook
{
    QString family;
    // Size in half points, rounded, so 10.5 pt becomes 21 and sizes compare without floating-point
    // noise.
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    // A QTextCharFormat::UnderlineStyle value, 0 for none.
    int underline = 0;
    // Superscript or subscript alignment value; any other vertical alignment counts as 0.
    int vertical = 0;
    // Left empty when the brush has no style, so an explicit black is told apart from no colour at
    // all.
    std::optional<QRgb> foreground;
    std::optional<QRgb> background;
    // The format's width and height at 15 twips per unit (1440 per inch over 96 per inch); a 3 by
    // 2 picture gives 45 by 30.
    QSize imageTwips;
    // Decoded pixels in one format, so an image stored as a QImage and one stored as file bytes
    // compare pixel by pixel.
    QImage image;

    // Compares every field, image pixels included.
    bool operator==(const CharLook &) const = default;

    QString describe() const
    {
        // Prints only the RGB part as six hex digits, dropping alpha, or "auto" when no colour is
        // set.
        auto color = [](const std::optional<QRgb> &c) {
            return c ? QStringLiteral("#%1").arg(*c & RGB_MASK, 6, 16, QLatin1Char('0')) : QStringLiteral("auto");
        };
        // The three flags are filled in one multi-argument call, so a false flag adds nothing to
        // the text.
        return QStringLiteral("%1 %2/2pt%3%4%5 ul%6 va%7 fg %8 bg %9 image %10x%11 (%12x%13 px)")
            .arg(family)
            .arg(halfPoints)
            .arg(bold ? QStringLiteral(" bold") : QString(), italic ? QStringLiteral(" italic") : QString(),
                 strike ? QStringLiteral(" strike") : QString())
            .arg(underline)
            .arg(vertical)
            .arg(color(foreground), color(background))
            .arg(imageTwips.width())
            .arg(imageTwips.height())
            .arg(image.width())
            .arg(image.height());
    }
};

// One paragraph as seen by a reader: its text, the look of each unit, and its list or plain
// layout.
struct BlockLook
{
    QString text;
    // One entry per UTF-16 unit of text, because a fragment's length counts units; a character
    // above U+FFFF takes two entries.
    QList<CharLook> chars;
    // QTextListFormat::Style value; 0 when the paragraph is in no list, since every list style is
    // nonzero.
    int listStyle = 0;
    int listIndent = 0;
    // Only numbered styles get a suffix; bullets keep it empty.
    QString listSuffix;
    int listItem = 0; // from 1: what a numbered item shows
    // True when the paragraph before belongs to the very same QTextList, which tells one list's
    // items apart from two adjacent lists.
    bool sameListAsBefore = false;
    // Layout outside lists, in twips; inside a list the list's indent places the paragraph.
    int alignment = 0;
    // Left, right, first-line indent, top and bottom, in twips; empty inside a list.
    QList<int> margins;

    QString describeLayout() const
    {
        QStringList twips;
        for (const int value : margins)
            twips << QString::number(value);
        return QStringLiteral("list %1 indent %2 suffix '%3' item %4 continued %5 align %6 margins %7")
            .arg(listStyle)
            .arg(listIndent)
            .arg(listSuffix)
            .arg(listItem)
            .arg(sameListAsBefore)
            .arg(alignment)
            .arg(twips.join(u','));
    }
    // Compares everything except text and characters, which firstDifference checks first and on
    // their own.
    bool sameLayout(const BlockLook &o) const
    {
        return listStyle == o.listStyle && listIndent == o.listIndent && listSuffix == o.listSuffix
            && listItem == o.listItem && sameListAsBefore == o.sameListAsBefore && alignment == o.alignment && margins == o.margins;
    }
};

// Twentieths of a point, rounded: 3.5 pt gives 70.
int twips(qreal points)
{
    return qRound(points * 20);
}

// Resolves one character format, taking the document's default font wherever the format sets no
// family or size.
CharLook lookOf(const QTextDocument &doc, const QTextCharFormat &f)
{
    CharLook look;
    const QStringList families = f.fontFamilies().toStringList();
    look.family = families.value(0);
    if (look.family.isEmpty())
        look.family = doc.defaultFont().family();
    const qreal points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    look.halfPoints = qRound(points * 2);
    // Any weight from DemiBold up counts as bold, so a writer that only knows bold on or off still
    // matches.
    look.bold = f.fontWeight() >= QFont::DemiBold;
    look.italic = f.fontItalic();
    look.strike = f.fontStrikeOut();
    // An explicit underline style wins; otherwise the plain underline flag gives 1 (single).
    // setFontUnderline(true) therefore reads as 1.
    look.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) ? f.underlineStyle() : (f.fontUnderline() ? 1 : 0);
    if (look.underline == QTextCharFormat::SpellCheckUnderline) // RTF has no such kind: a wave
        look.underline = QTextCharFormat::WaveUnderline;
    const auto va = f.verticalAlignment();
    look.vertical = va == QTextCharFormat::AlignSuperScript || va == QTextCharFormat::AlignSubScript ? va : 0;
    if (f.foreground().style() != Qt::NoBrush)
        look.foreground = f.foreground().color().rgb();
    if (f.background().style() != Qt::NoBrush)
        look.background = f.background().color().rgb();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        look.imageTwips = QSize(qRound(image.width() * 15), qRound(image.height() * 15));
        // An image resource may hold encoded file bytes or a QImage; both are decoded to pixels
        // here.
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QImage pixels = resource.typeId() == QMetaType::QByteArray ? QImage::fromData(resource.toByteArray())
                                                                         : resource.value<QImage>();
        look.image = pixels.convertToFormat(QImage::Format_ARGB32);
    }
    return look;
}

// Maps alignment to 0 left, 1 right, 2 centre and 3 justify; a value with several horizontal bits
// takes the first match in this order.
int alignmentOf(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    if (a & Qt::AlignRight)
        return 1;
    return 0;
}

QList<BlockLook> lookOf(const QTextDocument &doc)
{
    QList<BlockLook> blocks;
    // The list of the paragraph before; null after a paragraph outside any list.
    const QTextList *previousList = nullptr;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        BlockLook look;
        look.text = block.text();
        // Each fragment's resolved look is repeated once per unit of the fragment.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const CharLook chars = lookOf(doc, fragment.charFormat());
            for (int i = 0; i < fragment.length(); ++i)
                look.chars.append(chars);
        }
        const QTextBlockFormat format = block.blockFormat();
        look.alignment = alignmentOf(format.alignment());
        if (const QTextList *list = block.textList()) {
            const QTextListFormat lf = list->format();
            look.listStyle = lf.style();
            look.listIndent = lf.indent();
            // Only the decimal, letter and roman styles lie at or below ListDecimal in the enum. A
            // missing suffix counts as ".", so an unset suffix and an explicit "." compare equal.
            if (lf.style() <= QTextListFormat::ListDecimal)
                look.listSuffix = lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
            // itemNumber counts from 0, so the first item shows 1.
            look.listItem = list->itemNumber(block) + 1;
            look.sameListAsBefore = list == previousList;
        } else {
            look.margins = {twips(format.leftMargin()), twips(format.rightMargin()), twips(format.textIndent()),
                            twips(format.topMargin()), twips(format.bottomMargin())};
        }
        // Updated for every paragraph, so a plain paragraph breaks the chain.
        previousList = block.textList();
        blocks.append(look);
    }
    return blocks;
}

// Empty when both documents look the same to a reader; otherwise where they first differ.
QString firstDifference(const QList<BlockLook> &before, const QList<BlockLook> &after)
{
    // Pairs paragraphs only up to the shorter list; a difference in count is reported only after
    // all shared paragraphs match.
    for (qsizetype b = 0; b < std::min(before.size(), after.size()); ++b) {
        const BlockLook &x = before.at(b);
        const BlockLook &y = after.at(b);
        if (x.text != y.text)
            return QStringLiteral("paragraph %1: text\n  '%2'\nbecame\n  '%3'").arg(b).arg(x.text, y.text);
        // Texts are equal here, so both character lists have the same length and indexing y is in
        // range.
        for (qsizetype c = 0; c < x.chars.size(); ++c) {
            if (!(x.chars.at(c) == y.chars.at(c)))
                return QStringLiteral("paragraph %1, character %2 (U+%3): %4\nbecame %5")
                    .arg(b)
                    .arg(c)
                    .arg(x.text.at(c).unicode(), 4, 16, QLatin1Char('0'))
                    .arg(x.chars.at(c).describe(), y.chars.at(c).describe());
        }
        // Layout is checked last, so a difference in text or characters is reported before one in
        // layout.
        if (!x.sameLayout(y))
            return QStringLiteral("paragraph %1: %2\nbecame %3").arg(b).arg(x.describeLayout(), y.describeLayout());
    }
    // For example, three matching paragraphs against four gives "3 paragraphs became 4".
    if (before.size() != after.size())
        return QStringLiteral("%1 paragraphs became %2").arg(before.size()).arg(after.size());
    return {};
}

// Writes doc and reads it back; the reading must find well-formed RTF with nothing lost.
QString roundTrip(const QTextDocument &doc)
{
    const QByteArray rtf = rtf::write(doc);
    QTextDocument back;
    const rtf::ReadReport report = rtf::read(rtf, &back);
    // Anything the reader reports as lost fails the trip, even when the two documents would
    // compare equal.
    if (!report.isRtf || !report.wellFormed || !report.lost.isEmpty())
        return QStringLiteral("the written RTF reads badly (lost: %1):\n%2")
            .arg(report.lost.join(QStringLiteral(", ")), QString::fromLatin1(rtf));
    const QString difference = firstDifference(lookOf(doc), lookOf(back));
    // The written RTF is appended so a failure shows what was produced.
    return difference.isEmpty() ? QString() : difference + QStringLiteral("\nin\n") + QString::fromLatin1(rtf);
}

// Documents as the program makes them: any text, bullets, and the character formats its
// commands set.
class DocumentGenerator
{
public:
    // The same seed always yields the same document, so a failing seed can be replayed.
    explicit DocumentGenerator(quint32 seed)
        : m_rng(seed)
    {
    }

    // Builds 1 to 6 paragraphs. Each has a one-in-three chance of being a bullet; consecutive
    // bullet paragraphs share one list, and a plain paragraph ends it, so the next bullet starts a
    // new list.
    void fill(QTextDocument *doc)
    {
        QTextCursor cursor(doc);
        QTextList *bullets = nullptr;
        const int blocks = 1 + int(m_rng.bounded(6));
        for (int b = 0; b < blocks; ++b) {
            // Empty block and character formats keep nothing from the paragraph before.
            if (b > 0)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            if (chance(3)) {
                if (bullets) {
                    bullets->add(cursor.block());
                } else {
                    QTextListFormat format;
                    format.setStyle(QTextListFormat::ListDisc);
                    format.setIndent(1);
                    bullets = cursor.createList(format);
                }
            } else {
                bullets = nullptr;
            }
            // Zero to four runs of text, each with its own random format.
            for (int r = int(m_rng.bounded(5)); r > 0; --r)
                cursor.insertText(text(), format());
        }
    }

private:
    bool chance(int oneIn) { return m_rng.bounded(oneIn) == 0; }

    // One draw in ten takes a special character, one takes U+00A0 to U+00FF, one takes U+10000 to
    // U+10FFFF, two take U+0100 to U+FFFF, and the rest take printable ASCII U+0020 to U+007E.
    char32_t character()
    {
        // Tab, line separator, no-break space, RTF's own syntax characters (backslash and braces),
        // and a few punctuation and symbol characters.
        static constexpr char32_t kSpecial[] = {U'\t', 0x2028, 0xA0, U'\\', U'{', U'}', U' ', 0x20AC, 0x2019, 0xFB01, U'?'};
        switch (m_rng.bounded(10)) {
        case 0: return kSpecial[m_rng.bounded(int(std::size(kSpecial)))];
        case 1: return 0xA0 + m_rng.bounded(0x60);
        case 2: return 0x10000 + m_rng.bounded(0x100000);
        case 3:
        case 4: return 0x100 + m_rng.bounded(0xFF00);
        default: return 0x20 + m_rng.bounded(0x5F);
        }
    }

    // Everything but what a document does not hold as text: surrogates on their own,
    // paragraph separators, the document's own markers, and non-characters.
    static bool isText(char32_t c)
    {
        // The last test drops U+FFFE and U+FFFF and their counterparts at the end of every plane,
        // such as U+1FFFE.
        return !(c >= 0xD800 && c <= 0xDFFF) && c != 0x2029 && c != 0xFFFC && !(c >= 0xFDD0 && c <= 0xFDEF)
            && (c & 0xFFFE) != 0xFFFE;
    }

    QString text()
    {
        QString s;
        // Zero to eleven characters, so a run may be empty.
        for (int n = int(m_rng.bounded(12)); n > 0; --n) {
            char32_t c;
            // Draws again until the character can stand in text; the U+0100 to U+FFFF range also
            // covers the surrogates.
            do
                c = character();
            while (!isText(c));
            s += QString::fromUcs4(&c, 1);
        }
        return s;
    }

    // Sets each property with the given odds and leaves the rest unset, so the document default
    // must fill them in.
    QTextCharFormat format()
    {
        static const QStringList kFaces = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                           QStringLiteral("Courier New"), QStringLiteral("Comic Sans MS"),
                                           QStringLiteral("DejaVu Sans")};
        static constexpr qreal kSizes[] = {6, 8, 9, 10, 10.5, 11, 12, 14, 18, 24, 36, 72};
        QTextCharFormat f;
        if (chance(3))
            f.setFontFamilies({kFaces.at(m_rng.bounded(int(kFaces.size())))});
        if (chance(3))
            f.setFontPointSize(kSizes[m_rng.bounded(int(std::size(kSizes)))]);
        if (chance(3))
            f.setFontWeight(chance(2) ? QFont::Bold : QFont::Normal);
        if (chance(3))
            f.setFontItalic(chance(2));
        if (chance(3))
            f.setFontUnderline(chance(2));
        if (chance(3))
            f.setFontStrikeOut(chance(2));
        // Alpha is forced to fully opaque.
        if (chance(3))
            f.setForeground(QColor::fromRgb(m_rng.generate() | 0xFF000000));
        if (chance(4))
            f.setBackground(QColor::fromRgb(m_rng.generate() | 0xFF000000));
        return f;
    }

    QRandomGenerator m_rng;
};

using Build = std::function<void(QTextCursor &)>;

// Every pixel different, so that a picture read back wrong shows.
QImage patternImage(int width, int height)
{
    // Red grows by 40 per column and green by 60 per row; for the sizes used here, up to 5 by 4,
    // no two pixels share a colour.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 100));
    }
    return image;
}

// Encoded JPEG bytes; stored as a resource, they take the QByteArray branch of lookOf.
QByteArray jpegOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

} // namespace

// Lets a Build be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Build)

class TestRtfRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    // Points standard locations at test directories for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void generatedDocuments();
    void formats_data();
    void formats();
    void corpus_data();
    void corpus();
};

// PENMARL_ROUNDTRIP_SEED picks another series of documents.
void TestRtfRoundTrip::generatedDocuments()
{
    bool given = false;
    // Reads 0 with given false when the variable is unset or not a number, and then 2000 is used.
    const quint32 first = qEnvironmentVariableIntValue("PENMARL_ROUNDTRIP_SEED", &given);
    const quint32 base = given ? first : 2000;
    // Runs 300 consecutive seeds; a failure names its seed.
    for (quint32 seed = base; seed < base + 300; ++seed) {
        QTextDocument doc;
        DocumentGenerator(seed).fill(&doc);
        const QString difference = roundTrip(doc);
        if (!difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(difference)));
    }
}

void TestRtfRoundTrip::formats_data()
{
    QTest::addColumn<Build>("build");

    // The tested paragraph "x" sits between plain paragraphs, so its format must neither leak into
    // them nor be lost.
    auto block = [](const std::function<void(QTextBlockFormat &)> &set) {
        return Build([set](QTextCursor &c) {
            QTextBlockFormat f;
            set(f);
            c.insertText(QStringLiteral("before"));
            c.insertBlock(f);
            c.insertText(QStringLiteral("x"));
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("after"));
        });
    };
    auto chars = [](const std::function<void(QTextCharFormat &)> &set) {
        return Build([set](QTextCursor &c) {
            QTextCharFormat f;
            set(f);
            c.insertText(QStringLiteral("a"));
            // "b" gets an explicit empty format so it does not take f from the cursor.
            c.insertText(QStringLiteral("x"), f);
            c.insertText(QStringLiteral("b"), QTextCharFormat());
        });
    };
    // Three "item" paragraphs between plain ones; an empty suffix leaves the style's default.
    auto list = [](QTextListFormat::Style style, int indent, const QString &suffix) {
        return Build([=](QTextCursor &c) {
            QTextListFormat f;
            f.setStyle(style);
            f.setIndent(indent);
            if (!suffix.isEmpty())
                f.setNumberSuffix(suffix);
            c.insertText(QStringLiteral("before"));
            c.insertBlock();
            c.createList(f);
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    c.insertBlock();
                c.insertText(QStringLiteral("item"));
            }
            // A fresh block format carries no list, so "after" falls outside the list.
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("after"));
        });
    };
    // Stores the image under the name "p" and shows it at the given width and height.
    auto picture = [](const QVariant &image, qreal width, qreal height) {
        return Build([=](QTextCursor &c) {
            c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
            QTextImageFormat f;
            f.setName(QStringLiteral("p"));
            f.setWidth(width);
            f.setHeight(height);
            c.insertText(QStringLiteral("a"));
            c.insertImage(f);
            c.insertText(QStringLiteral("b"));
        });
    };

    // Even an empty document holds one empty paragraph, and that must survive.
    QTest::newRow("empty document") << Build([](QTextCursor &) {});
    QTest::newRow("only empty paragraphs") << Build([](QTextCursor &c) {
        c.insertBlock();
        c.insertBlock();
    });
    QTest::newRow("empty last paragraph") << Build([](QTextCursor &c) {
        c.insertText(QStringLiteral("a"));
        c.insertBlock();
    });
    // The empty paragraph has no characters, so only its presence and layout are compared.
    QTest::newRow("empty paragraph in a large font") << Build([](QTextCursor &c) {
        QTextCharFormat big;
        big.setFontPointSize(30);
        c.insertText(QStringLiteral("a"));
        c.insertBlock(QTextBlockFormat(), big);
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c.insertText(QStringLiteral("b"));
    });
    QTest::newRow("centred") << block([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignHCenter); });
    QTest::newRow("right") << block([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignRight); });
    QTest::newRow("justified") << block([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignJustify); });
    QTest::newRow("indents and spacing") << block([](QTextBlockFormat &f) {
        f.setLeftMargin(36);
        f.setRightMargin(18);
        f.setTextIndent(-9);
        f.setTopMargin(6);
        f.setBottomMargin(3.5);
    });
    QTest::newRow("superscript") << chars([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    QTest::newRow("subscript") << chars([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    QTest::newRow("dotted underline") << chars([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::DotLine); });
    QTest::newRow("dashed underline") << chars([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); });
    QTest::newRow("wavy underline") << chars([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); });
    QTest::newRow("black as a colour of its own") << chars([](QTextCharFormat &f) { f.setForeground(Qt::black); });
    // A face name outside ASCII.
    QTest::newRow("face with an accent") << chars([](QTextCharFormat &f) { f.setFontFamilies({QStringLiteral("Caf\u00e9 Sans")}); });
    QTest::newRow("bullets") << list(QTextListFormat::ListDisc, 1, {});
    QTest::newRow("numbers") << list(QTextListFormat::ListDecimal, 1, {});
    QTest::newRow("roman numbers with a parenthesis") << list(QTextListFormat::ListLowerRoman, 1, QStringLiteral(")"));
    QTest::newRow("letters") << list(QTextListFormat::ListUpperAlpha, 1, {});
    // Starts a decimal list at the current paragraph.
    auto startNumbers = [](QTextCursor &c) {
        QTextListFormat f;
        f.setStyle(QTextListFormat::ListDecimal);
        return c.createList(f);
    };
    // Resumes the same list: "two" shows item 2, while sameListAsBefore stays false because
    // "between" is plain.
    QTest::newRow("numbers taken up again after a paragraph") << Build([=](QTextCursor &c) {
        QTextList *numbers = startNumbers(c);
        c.insertText(QStringLiteral("one"));
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("between"));
        c.insertBlock(QTextBlockFormat());
        numbers->add(c.block());
        c.insertText(QStringLiteral("two"));
    });
    // Two separate lists back to back: each item shows 1, and the second is not the first's list.
    QTest::newRow("two numbered lists one after the other") << Build([=](QTextCursor &c) {
        startNumbers(c);
        c.insertText(QStringLiteral("one"));
        c.insertBlock(QTextBlockFormat());
        startNumbers(c);
        c.insertText(QStringLiteral("one again"));
    });
    QTest::newRow("numbers aligned differently") << Build([=](QTextCursor &c) {
        startNumbers(c);
        c.insertText(QStringLiteral("one"));
        // Copies the current block format, list membership included, so "two" stays in the list
        // but centred.
        QTextBlockFormat centred = c.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centred);
        c.insertText(QStringLiteral("two"));
    });
    QTest::newRow("control characters") << Build([](QTextCursor &c) {
        // C0 controls, DEL and C1 controls between two ordinary letters.
        c.insertText(QStringLiteral("a\x01\x0b\x0c\x1f\x7f\u0080\u009fb"));
    });
    QTest::newRow("picture at its own size") << picture(patternImage(3, 2), 3, 2);
    QTest::newRow("picture shown larger") << picture(patternImage(3, 2), 30, 20);
    QTest::newRow("JPEG picture") << picture(jpegOf(patternImage(5, 4)), 5, 4);
}

void TestRtfRoundTrip::formats()
{
    QFETCH(Build, build);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    build(cursor);
    const QString difference = roundTrip(doc);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestRtfRoundTrip::corpus_data()
{
    QTest::addColumn<QString>("path");
    // The corpus directory comes from a compile-time definition.
    const QDir corpus(QStringLiteral(PENMARL_CORPUS_DIR));
    QStringList files;
    QDirIterator it(corpus.path(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorted for a stable row order; an empty corpus fails rather than passing with no rows.
    files.sort();
    QVERIFY(!files.isEmpty());
    for (const QString &file : std::as_const(files))
        QTest::newRow(qPrintable(corpus.relativeFilePath(file))) << file;
}

// Whatever the reader makes of a file, writing it and reading it again makes the same.
void TestRtfRoundTrip::corpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // The read report is ignored: whatever document a file yields, even a malformed one, must
    // survive its own round trip.
    rtf::read(file.readAll(), &doc);
    const QString difference = roundTrip(doc);
    // Cut to 4000 characters, since the message carries the whole written RTF.
    QVERIFY2(difference.isEmpty(), qPrintable(difference.left(4000)));
}

QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtf_roundtrip.moc"
