#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstdint>

class QTextDocument;
class QTextList;
class QTextListFormat;

namespace rtf {

struct DocTables;

// Character properties as RTF sets them; the document format is made from them once per
// distinct set.
struct CharProps
{
    int font = -1; // font number, -1 for none
    int halfPoints = 0; // 0: not given
    int foreground = -1; // colour table index, -1 for automatic
    int background = -1;
    std::uint8_t underline = 0; // QTextCharFormat::UnderlineStyle
    std::uint8_t verticalAlign = 0; // QTextCharFormat::VerticalAlignment
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;

    bool operator==(const CharProps &) const = default;
};

enum class ListSource : std::uint8_t { None, RichEdit, Word };

struct ParaProps
{
    int alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    ListSource list = ListSource::None;
    int listStyle = 0; // QTextListFormat::Style of a rich edit list
    int listLevel = 0; // 0 for the outermost
    int listNumber = 0; // Word's \ls
    char16_t listSuffix = 0; // what follows a rich edit number, 0 for the usual "."
    int listStart = 0; // \pnstart of a \pn group given with this paragraph, 0 when none
    bool inTable = false;

    bool operator==(const ParaProps &) const = default;
};

size_t qHash(const CharProps &p, size_t seed = 0) noexcept;

// Writes paragraphs, text runs, lists and pictures into a document, at its end, in as few
// document operations as the runs allow.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *doc, const DocTables &tables);

    void appendText(QStringView text, const CharProps &props);
    // Adds a picture: data is its PNG or JPEG file, kept as it is so that writing the document
    // does not convert it; size is in pixels.
    void appendImage(const QByteArray &data, QSizeF size, const CharProps &props);
    // Ends the current paragraph. listText is what the writer showed as the paragraph's bullet
    // or number; it becomes text only when the paragraph does not turn into a list item.
    void endParagraph(const ParaProps &para, const CharProps &mark, QStringView listText);
    // Completes the document: a last paragraph without \par still counts, an empty one after
    // the final \par does not.
    void finish(const ParaProps &para, const CharProps &mark);

private:
    void flushRun();
    void openBlock(const CharProps &props);
    void applyParagraph(const ParaProps &para, const CharProps &mark, QStringView listText);
    // Where the list of a list item is kept (null there until its first item), or nullptr for
    // a paragraph that is no list item; format tells how a new list would look.
    QTextList **listSlot(const ParaProps &para, QTextListFormat *format);
    // The list of lists that a new item of this look carries on (start: the item's number,
    // 0 when not given), or nullptr when none looks alike.
    static QTextList *alikeRichEditList(const QList<QTextList *> &lists, const QTextListFormat &format, int start);
    const QTextCharFormat &charFormat(const CharProps &props);
    QTextBlockFormat blockFormat(const ParaProps &para) const;

    QTextDocument *m_doc;
    const DocTables &m_tables;
    QTextCursor m_cursor;
    QString m_run;
    CharProps m_runProps;
    bool m_breakPending = false; // a \par was read, its new block is not made yet
    bool m_blockEmpty = true;
    QTextBlockFormat m_blockFormat; // the format the current block was made with
    QHash<CharProps, QTextCharFormat> m_formats;
    CharProps m_lastProps;
    QTextCharFormat m_lastFormat;
    QHash<quint64, QTextList *> m_wordLists;
    QTextList *m_richEditList = nullptr;
    QList<QTextList *> m_richEditLists; // every rich edit list made, oldest first
    QList<QTextList *> m_openRichEditLists; // those with an item since the last paragraph outside lists
    ParaProps m_richEditListProps;
    int m_imageCount = 0;
};

} // namespace rtf
