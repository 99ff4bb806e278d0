/*
 * Turns a QTextListFormat into a ListStyle and writes the two RTF groups that a list item needs.
 * listStyleOf picks either a bullet byte or a numbering word. writeItemText writes each item's
 * visible marker, turning the number into letters, roman numerals or decimal digits through
 * numberText. writeListGroup writes the \pn group that the writer emits only when a paragraph's
 * layout changes. Both write through the same Sink.
 */
#include "platform/rtf/rtf_writer_list.h"

#include "platform/rtf/rtf_writer_sink.h"

#include <QTextListFormat>

#include <algorithm>

namespace rtf::detail {

namespace {

// Counts in bijective base 26: 1 is a, 26 is z and 27 is aa. For 28, (28-1)%26 gives b, then
// (28-1)/26 = 1 puts a in front, giving ab. Zero or less gives an empty string.
QString alphabetic(int number, char16_t a)
{
    QString digits;
    for (; number > 0; number = (number - 1) / 26)
        digits.prepend(QChar(char16_t(a + (number - 1) % 26)));
    return digits;
}

QString roman(int number, bool upper)
{
    // Roman numerals here cover only 1 to 3999; other numbers fall back to decimal.
    if (number <= 0 || number >= 4000)
        return QString::number(number);
    static constexpr struct
    {
        int value;
        const char *digits;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                   {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"},
                   {1, "i"}};
    QString text;
    // Works greedily through the subtractive pairs: 1994 takes m, cm, xc and iv, giving mcmxciv.
    for (const auto &digit : kDigits) {
        for (; number >= digit.value; number -= digit.value)
            text += QLatin1String(digit.digits);
    }
    return upper ? text.toUpper() : text;
}

QString numberText(std::string_view numbering, int number)
{
    if (numbering == "\\pnlcltr")
        return alphabetic(number, u'a');
    if (numbering == "\\pnucltr")
        return alphabetic(number, u'A');
    if (numbering == "\\pnlcrm")
        return roman(number, false);
    if (numbering == "\\pnucrm")
        return roman(number, true);
    // \pndec, and any word not matched above, gives decimal digits.
    return QString::number(number);
}

} // namespace

ListStyle listStyleOf(const QTextListFormat &format)
{
    ListStyle style;
    // An indent of 0 or 1 gives level 0, and an indent of 3 gives level 2.
    style.level = std::max(1, format.indent()) - 1;
    switch (format.style()) {
    case QTextListFormat::ListCircle: style.bulletByte = 'o'; return style;
    case QTextListFormat::ListDecimal: style.numbering = "\\pndec"; break;
    case QTextListFormat::ListLowerAlpha: style.numbering = "\\pnlcltr"; break;
    case QTextListFormat::ListUpperAlpha: style.numbering = "\\pnucltr"; break;
    case QTextListFormat::ListLowerRoman: style.numbering = "\\pnlcrm"; break;
    case QTextListFormat::ListUpperRoman: style.numbering = "\\pnucrm"; break;
    // Other styles, such as disc or square, keep the default bullet byte.
    default: return style;
    }
    style.bullet = false;
    // The same prefix and suffix as the document shows (QTextList::itemText).
    style.prefix = format.numberPrefix();
    // An unset suffix defaults to a full stop after the number.
    style.suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                      : QStringLiteral(".");
    return style;
}

void writeItemText(Sink &out, const ListStyle &style, int number, int symbolFont)
{
    out.openGroup();
    out.word("\\pntext");
    if (style.bullet) {
        out.word("\\f", symbolFont);
        out.hexByte(style.bulletByte);
    } else {
        out.text(style.prefix);
        out.text(numberText(style.numbering, number));
        out.text(style.suffix);
    }
    out.word("\\tab");
    out.closeGroup();
}

void writeListGroup(Sink &out, const ListStyle &style, int number, int symbolFont)
{
    out.openGroup();
    out.symbol('*');
    out.word("\\pn");
    out.word(style.bullet ? "\\pnlvlblt" : "\\pnlvlbody");
    if (style.level > 0)
        out.word("\\ilvl", style.level);
    if (style.bullet) {
        out.word("\\pnf", symbolFont);
        out.word("\\pnindent", 0);
        out.openGroup();
        out.word("\\pntxtb");
        out.hexByte(style.bulletByte);
        out.closeGroup();
    } else {
        out.word("\\pnindent", 0);
        // The run starts at this item's own number, so a run that begins partway through a list
        // continues its count.
        out.word("\\pnstart", number);
        out.word(style.numbering);
        for (const auto &[word, text] : {std::pair{"\\pntxtb", &style.prefix}, {"\\pntxta", &style.suffix}}) {
            // An empty prefix or suffix writes no group at all.
            if (text->isEmpty())
                continue;
            out.openGroup();
            out.word(word);
            out.text(*text);
            out.closeGroup();
        }
    }
    out.closeGroup();
}

} // namespace rtf::detail
