#include "platform/rtf/rtf_builder.h"

#include "platform/bullet_lists.h"
#include "platform/rtf/rtf_tables.h"

#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>

namespace rtf {
namespace {

// Indents beyond 22 inches are mistakes; left as they are, they push the text out of sight.
constexpr int kMaxIndentTwips = 31680;

qreal points(int twips) { return std::clamp(twips, -kMaxIndentTwips, kMaxIndentTwips) / 20.0; }

} // namespace

size_t qHash(const CharProps &p, size_t seed) noexcept
{
    return qHashMulti(seed, p.font, p.halfPoints, p.foreground, p.background, p.underline, p.verticalAlign,
        p.bold, p.italic, p.strike);
}

DocumentBuilder::DocumentBuilder(QTextDocument *doc, const DocTables &tables)
    : m_doc(doc)
    , m_tables(tables)
    , m_cursor(doc)
{
    m_lastFormat = charFormat(m_lastProps);
}

const QTextCharFormat &DocumentBuilder::charFormat(const CharProps &props)
{
    if (props == m_lastProps && m_lastFormat.isValid())
        return m_lastFormat;
    auto it = m_formats.find(props);
    if (it == m_formats.end()) {
        QTextCharFormat f;
        if (const FontEntry *font = m_tables.fonts.find(props.font); font && !font->family.isEmpty())
            f.setFontFamilies(QStringList {font->family});
        if (props.halfPoints > 0)
            f.setFontPointSize(props.halfPoints / 2.0);
        if (props.bold)
            f.setFontWeight(QFont::Bold);
        if (props.italic)
            f.setFontItalic(true);
        if (props.underline)
            f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(props.underline));
        if (props.strike)
            f.setFontStrikeOut(true);
        if (props.verticalAlign)
            f.setVerticalAlignment(static_cast<QTextCharFormat::VerticalAlignment>(props.verticalAlign));
        if (const auto color = m_tables.colors.color(props.foreground))
            f.setForeground(*color);
        if (const auto color = m_tables.colors.color(props.background))
            f.setBackground(*color);
        it = m_formats.insert(props, f);
    }
    m_lastProps = props;
    m_lastFormat = *it;
    return m_lastFormat;
}

QTextBlockFormat DocumentBuilder::blockFormat(const ParaProps &para) const
{
    QTextBlockFormat f;
    switch (para.alignment) {
    case 1:
        f.setAlignment(Qt::AlignRight);
        break;
    case 2:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        break;
    }
    // In a list the list's own indent places the item; the writer's hanging indent would
    // indent it twice.
    if (para.list == ListSource::None) {
        const qreal left = std::max<qreal>(0, points(para.leftIndent));
        const qreal first = std::max(-left, points(para.firstIndent));
        if (left > 0)
            f.setLeftMargin(left);
        if (first != 0)
            f.setTextIndent(first);
    }
    if (para.rightIndent > 0)
        f.setRightMargin(points(para.rightIndent));
    if (para.spaceBefore > 0)
        f.setTopMargin(points(para.spaceBefore));
    if (para.spaceAfter > 0)
        f.setBottomMargin(points(para.spaceAfter));
    return f;
}

void DocumentBuilder::openBlock(const CharProps &props)
{
    if (m_breakPending) {
        // The new paragraph most likely has the format of the one before it.
        m_cursor.insertBlock(m_blockFormat, charFormat(props));
        m_breakPending = false;
    }
    m_blockEmpty = false;
}

void DocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runProps));
    m_run.truncate(0);
}

void DocumentBuilder::appendText(QStringView text, const CharProps &props)
{
    if (text.isEmpty())
        return;
    if (m_breakPending || !(props == m_runProps)) {
        flushRun();
        openBlock(props);
        m_runProps = props;
    }
    m_blockEmpty = false;
    m_run.append(text);
}

void DocumentBuilder::appendImage(const QByteArray &data, QSizeF size, const CharProps &props)
{
    flushRun();
    openBlock(props);
    const QUrl name(QStringLiteral("rtf-picture-%1").arg(++m_imageCount));
    m_doc->addResource(QTextDocument::ImageResource, name, data);
    QTextImageFormat f;
    f.merge(charFormat(props));
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    m_cursor.insertImage(f);
}

void DocumentBuilder::endParagraph(const ParaProps &para, const CharProps &mark, QStringView listText)
{
    flushRun();
    if (m_breakPending) {
        // The paragraph before this one ended too: this one is empty.
        openBlock(mark);
        m_blockEmpty = true;
    }
    if (m_blockEmpty)
        m_cursor.setBlockCharFormat(charFormat(mark));
    applyParagraph(para, mark, listText);
    m_breakPending = true;
    m_blockEmpty = true;
}

void DocumentBuilder::finish(const ParaProps &para, const CharProps &mark)
{
    flushRun();
    if (!m_breakPending && !m_blockEmpty)
        applyParagraph(para, mark, {});
}

void DocumentBuilder::applyParagraph(const ParaProps &para, const CharProps &mark, QStringView listText)
{
    QTextBlockFormat format = blockFormat(para);
    QTextListFormat listFormat;
    QTextList **list = listSlot(para, &listFormat);
    // Joining a list through the block format costs one format change, not two.
    if (list && *list)
        format.setObjectIndex((*list)->objectIndex());
    if (format != m_blockFormat) {
        m_cursor.setBlockFormat(format);
        m_blockFormat = format;
    }
    if (list && !*list) {
        *list = m_cursor.createList(listFormat);
        m_blockFormat = m_cursor.blockFormat();
        if (para.list == ListSource::RichEdit)
            m_richEditLists.push_back(*list);
    }
    if (!list)
        m_openRichEditLists.clear();
    else if (para.list == ListSource::RichEdit && !m_openRichEditLists.contains(*list))
        m_openRichEditLists.append(*list);
    if (!list && !listText.isEmpty()) {
        // A bullet we cannot make into a list is still shown, as the writer drew it.
        QTextCursor start(m_cursor.block());
        start.insertText(listText.toString(), charFormat(mark));
    }
    if (!list || para.list != ListSource::RichEdit)
        m_richEditList = nullptr;
}

QTextList **DocumentBuilder::listSlot(const ParaProps &para, QTextListFormat *format)
{
    format->setIndent(para.listLevel + 1);
    if (para.list == ListSource::RichEdit) {
        format->setStyle(static_cast<QTextListFormat::Style>(para.listStyle));
        if (para.listSuffix)
            format->setNumberSuffix(QString(QChar(para.listSuffix)));
        // Rich edit numbers each run of items on its own, unless a \pn group says where the
        // numbers stand: 1 begins a list, more carries one on across other paragraphs. An
        // item after those of other lists only, as after a nested list, carries its own on.
        const ParaProps &last = m_richEditListProps;
        if (para.listStart > 1)
            m_richEditList = alikeRichEditList(m_richEditLists, *format, para.listStart);
        else if (para.listStart == 1)
            m_richEditList = nullptr;
        else if (para.listStyle != last.listStyle || para.listLevel != last.listLevel || para.listSuffix != last.listSuffix)
            m_richEditList = alikeRichEditList(m_openRichEditLists, *format, 0);
        if (m_richEditList && !hasRoomFor(*m_richEditList))
            m_richEditList = nullptr;
        m_richEditListProps = para;
        return &m_richEditList;
    }
    if (para.list == ListSource::Word) {
        const int style = m_tables.lists.style(para.listNumber, para.listLevel);
        if (style == 0)
            return nullptr;
        format->setStyle(static_cast<QTextListFormat::Style>(style));
        // Word numbers on across other paragraphs: every item of one list and level joins it.
        QTextList *&list = m_wordLists[(quint64(quint32(para.listNumber)) << 32) | quint32(para.listLevel)];
        if (list && !hasRoomFor(*list))
            list = nullptr;
        return &list;
    }
    return nullptr;
}

QTextList *DocumentBuilder::alikeRichEditList(const QList<QTextList *> &lists, const QTextListFormat &format, int start)
{
    // Of the lists that look alike, the one with as many items as come before the number;
    // failing that, the latest.
    QTextList *latest = nullptr;
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        const QTextListFormat f = (*it)->format();
        if (f.style() != format.style() || f.indent() != format.indent()
            || f.property(QTextFormat::ListNumberSuffix) != format.property(QTextFormat::ListNumberSuffix))
            continue;
        if (start > 0 && (*it)->count() == start - 1)
            return *it;
        if (!latest)
            latest = *it;
    }
    return latest;
}

} // namespace rtf
