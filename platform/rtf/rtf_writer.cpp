#include "platform/rtf/rtf_writer.h"

#include "platform/rtf/rtf_writer_list.h"
#include "platform/rtf/rtf_writer_picture.h"
#include "platform/rtf/rtf_writer_sink.h"
#include "platform/rtf/rtf_writer_tables.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

namespace {

using detail::Sink;

// The RTF character properties of one character format of the document.
struct CharState
{
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool image = false;
    quint8 underline = QTextCharFormat::NoUnderline;
    quint8 vertical = 0;
    int foreground = 0; // colour table entries; 0 is the automatic colour
    int background = 0;
};

// The RTF paragraph properties of one block format of the document.
struct ParaState
{
    std::string_view alignment;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    const QTextList *list = nullptr;
    detail::ListStyle listStyle; // follows from list

    bool sameAs(const ParaState &other) const
    {
        return alignment == other.alignment && left == other.left && right == other.right
            && first == other.first && before == other.before && after == other.after
            && list == other.list;
    }
};

// Indexed by QTextCharFormat::UnderlineStyle.
constexpr std::string_view kUnderlineWords[] = {"\\ulnone", "\\ul",       "\\uldash", "\\uld",
                                                "\\uldashd", "\\uldashdd", "\\ulwave", "\\ulwave"};
constexpr std::string_view kVerticalWords[] = {"\\nosupersub", "\\super", "\\sub"};
// A list item hangs its marker this far left of its text, the way the rich edit control and
// Word indent a bulleted paragraph.
constexpr int kListIndentTwips = 360;

int twips(qreal points)
{
    return int(std::lround(points * 20));
}

qreal pointSizeOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize() * 0.75;
    return 12;
}

quint8 underlineOf(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::TextUnderlineStyle))
        return format.boolProperty(QTextFormat::FontUnderline) ? QTextCharFormat::SingleUnderline
                                                                : QTextCharFormat::NoUnderline;
    const int style = format.underlineStyle();
    if (style <= 0)
        return QTextCharFormat::NoUnderline;
    return quint8(style < int(std::size(kUnderlineWords)) ? style : QTextCharFormat::SingleUnderline);
}

quint8 verticalOf(const QTextCharFormat &format)
{
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return 1;
    case QTextCharFormat::AlignSubScript: return 2;
    default: return 0;
    }
}

std::string_view alignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    return {};
}

class DocumentWriter
{
public:
    explicit DocumentWriter(const QTextDocument &doc);
    QByteArray write();

private:
    void writeBlock(const QTextBlock &block);
    void writeParagraph(const QTextBlock &block);
    void writeParagraphLayout(const ParaState &para);
    void writeFragment(const QTextFragment &fragment, QStringView text);
    void writePictures(const QTextImageFormat &format, QStringView text);
    void switchTo(const CharState &next);
    template<typename FormatOf>
    const CharState &charState(int index, FormatOf formatOf);
    CharState describe(const QTextCharFormat &format);
    const ParaState &paraState(const QTextBlock &block);
    ParaState describe(const QTextBlock &block) const;
    QString familyOf(const QTextCharFormat &format) const;
    int colorOf(const QBrush &brush);
    QByteArray header() const;

    const QTextDocument &m_doc;
    const QString m_defaultFamily;
    const qreal m_defaultPointSize;
    Sink m_body;
    detail::FontTable m_fonts;
    detail::ColorTable m_colors;
    // Indexed by the document's format index, filled as formats are met.
    std::vector<std::optional<CharState>> m_charStates;
    std::vector<std::optional<ParaState>> m_paraStates;
    QHash<const QTextList *, int> m_itemsWritten;
    QHash<QString, std::optional<detail::Picture>> m_pictures;
    // What a reader has in effect at the end of the body so far. The first run of text states
    // its font and size whatever they are, as the rich edit control does.
    CharState m_current;
    std::optional<ParaState> m_para;
};

DocumentWriter::DocumentWriter(const QTextDocument &doc)
    : m_doc(doc)
    , m_defaultFamily(doc.defaultFont().family().isEmpty() ? QStringLiteral("Arial")
                                                            : doc.defaultFont().family())
    , m_defaultPointSize(pointSizeOf(doc.defaultFont()))
    , m_body(doc.characterCount() + doc.characterCount() / 4 + 4096)
    , m_fonts(m_defaultFamily)
{
}

QByteArray DocumentWriter::write()
{
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    const QByteArray body = m_body.take();
    QByteArray rtf = header();
    rtf.reserve(rtf.size() + body.size() + 1);
    rtf += body;
    rtf += '}';
    return rtf;
}

QByteArray DocumentWriter::header() const
{
    Sink head(1024);
    head.openGroup();
    head.word("\\rtf", 1);
    head.word("\\ansi");
    head.word("\\ansicpg", 1252);
    head.word("\\deff", 0);
    head.word("\\deflang", 1033);
    m_fonts.write(head);
    head.newline();
    m_colors.write(head);
    head.newline();
    head.word("\\viewkind", 4);
    head.word("\\uc", 1);
    return head.take();
}

// Every paragraph ends with \par, the last one too, as the rich edit control writes them.
void DocumentWriter::writeBlock(const QTextBlock &block)
{
    writeParagraph(block);
    const QString text = block.text();
    // Fragments follow each other without gaps; counting their lengths spares asking each
    // for its position, which costs a walk down the document's fragment tree.
    qsizetype offset = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        writeFragment(fragment, QStringView(text).mid(offset, fragment.length()));
        offset += fragment.length();
    }
    // An empty paragraph keeps the format that text typed into it takes, and its height.
    if (text.isEmpty())
        switchTo(charState(block.charFormatIndex(), [&] { return block.charFormat(); }));
    m_body.word("\\par");
    m_body.newline();
}

// A paragraph states its layout after \pard only where it differs from the paragraph before;
// a list item gives its marker each time and what makes it an item only when a list begins.
void DocumentWriter::writeParagraph(const QTextBlock &block)
{
    const ParaState &para = paraState(block);
    const bool fresh = !m_para || !para.sameAs(*m_para);
    if (fresh)
        m_body.word("\\pard");
    if (para.list) {
        const int number = ++m_itemsWritten[para.list];
        const int symbol = para.listStyle.bullet ? m_fonts.symbol() : 0;
        detail::writeItemText(m_body, para.listStyle, number, symbol);
        if (fresh)
            detail::writeListGroup(m_body, para.listStyle, number, symbol);
    }
    if (fresh) {
        writeParagraphLayout(para);
        m_para = para;
    }
}

void DocumentWriter::writeParagraphLayout(const ParaState &para)
{
    const std::pair<std::string_view, int> indents[] = {{"\\fi", para.first},   {"\\li", para.left},
                                                         {"\\ri", para.right},   {"\\sb", para.before},
                                                         {"\\sa", para.after}};
    for (const auto &[word, value] : indents) {
        if (value != 0)
            m_body.word(word, value);
    }
    if (!para.alignment.empty())
        m_body.word(para.alignment);
}

void DocumentWriter::writeFragment(const QTextFragment &fragment, QStringView text)
{
    const CharState &state = charState(fragment.charFormatIndex(), [&] { return fragment.charFormat(); });
    switchTo(state);
    if (state.image)
        writePictures(fragment.charFormat().toImageFormat(), text);
    else
        m_body.text(text);
}

// A picture that the document cannot give (a missing resource) leaves nothing behind.
void DocumentWriter::writePictures(const QTextImageFormat &format, QStringView text)
{
    for (const QChar c : text) {
        if (c != QChar::ObjectReplacementCharacter) {
            m_body.text(QStringView(&c, 1));
            continue;
        }
        auto found = m_pictures.find(format.name());
        if (found == m_pictures.end())
            found = m_pictures.insert(format.name(), detail::pictureOf(m_doc, format.name()));
        if (*found)
            detail::writePicture(m_body, **found, format);
    }
}

void DocumentWriter::switchTo(const CharState &next)
{
    CharState &now = m_current;
    if (next.font != now.font)
        m_body.word("\\f", next.font);
    if (next.halfPoints != now.halfPoints)
        m_body.word("\\fs", next.halfPoints);
    if (next.bold != now.bold)
        m_body.word(next.bold ? "\\b" : "\\b0");
    if (next.italic != now.italic)
        m_body.word(next.italic ? "\\i" : "\\i0");
    if (next.underline != now.underline)
        m_body.word(kUnderlineWords[next.underline]);
    if (next.strike != now.strike)
        m_body.word(next.strike ? "\\strike" : "\\strike0");
    if (next.vertical != now.vertical)
        m_body.word(kVerticalWords[next.vertical]);
    if (next.foreground != now.foreground)
        m_body.word("\\cf", next.foreground);
    if (next.background != now.background)
        m_body.word("\\highlight", next.background);
    now = next;
}

template<typename FormatOf>
const CharState &DocumentWriter::charState(int index, FormatOf formatOf)
{
    if (index < 0)
        index = 0;
    if (std::size_t(index) >= m_charStates.size())
        m_charStates.resize(std::size_t(index) + 1);
    std::optional<CharState> &state = m_charStates[std::size_t(index)];
    if (!state)
        state = describe(formatOf());
    return *state;
}

CharState DocumentWriter::describe(const QTextCharFormat &format)
{
    CharState state;
    state.font = m_fonts.face(familyOf(format));
    qreal points = m_defaultPointSize;
    if (format.hasProperty(QTextFormat::FontPointSize))
        points = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    state.halfPoints = std::max(1, int(std::lround(points * 2)));
    state.bold = format.fontWeight() >= QFont::DemiBold;
    state.italic = format.fontItalic();
    state.strike = format.fontStrikeOut();
    state.image = format.isImageFormat();
    state.underline = underlineOf(format);
    state.vertical = verticalOf(format);
    state.foreground = colorOf(format.foreground());
    state.background = colorOf(format.background());
    return state;
}

QString DocumentWriter::familyOf(const QTextCharFormat &format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QString family = format.stringProperty(QTextFormat::FontFamily);
    return family.isEmpty() ? m_defaultFamily : family;
}

// A transparent brush paints nothing; written as its RGB it would turn into black.
int DocumentWriter::colorOf(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return 0;
    return m_colors.color(brush.color().rgb());
}

const ParaState &DocumentWriter::paraState(const QTextBlock &block)
{
    const auto index = std::size_t(std::max(0, block.blockFormatIndex()));
    if (index >= m_paraStates.size())
        m_paraStates.resize(index + 1);
    std::optional<ParaState> &state = m_paraStates[index];
    if (!state)
        state = describe(block);
    return *state;
}

// The list's own indent becomes part of the paragraph's, since RTF has no other place for it.
ParaState DocumentWriter::describe(const QTextBlock &block) const
{
    const QTextBlockFormat format = block.blockFormat();
    ParaState para;
    para.alignment = alignmentOf(format.alignment());
    para.left = twips(format.leftMargin() + format.indent() * m_doc.indentWidth());
    para.right = twips(format.rightMargin());
    para.first = twips(format.textIndent());
    para.before = twips(format.topMargin());
    para.after = twips(format.bottomMargin());
    if (const QTextList *list = block.textList()) {
        const QTextListFormat listFormat = list->format();
        para.list = list;
        para.listStyle = detail::listStyleOf(listFormat);
        para.left += (para.listStyle.level + 1) * kListIndentTwips;
        para.first -= kListIndentTwips;
    }
    return para;
}

} // namespace

QByteArray write(const QTextDocument &doc)
{
    return DocumentWriter(doc).write();
}

} // namespace rtf
