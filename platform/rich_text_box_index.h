#pragma once

#include <QString>

#include <vector>

class QTextDocument;

// Positions of a document's plain text, where every line break (a paragraph break or a
// U+2028 line separator) is the two characters CR LF, and that text itself.
//
// A text position is the document position plus the paragraph breaks and line separators
// before it. Paragraph breaks are counted by the document's own block tree; line separators
// are rare, so their document positions are kept in a sorted list. A text position costs
// O(log n); a document position a few of those (O(log n) of them at worst). Both are O(1)
// again in the paragraphs of the last few conversions, which is where editing near the caret
// converts. The text is built once and then patched change by change, so that typing into a
// large note never rebuilds it.
class TextIndex
{
public:
    explicit TextIndex(QTextDocument *doc);

    // Follows one QTextDocument::contentsChange.
    void contentsChanged(int position, int charsRemoved, int charsAdded);
    // Starts afresh from the document, after it was replaced as a whole.
    void rebuild();

    qsizetype length() const;
    const QString &text() const;
    QChar charAt(qsizetype pos) const;
    // Like QString::mid on text(), without building it; a negative length means to the end.
    QString mid(qsizetype pos, qsizetype length) const;

    // A position between the CR and the LF of a break maps to the break itself.
    int toDocumentPosition(qsizetype textPos) const;
    qsizetype toTextPosition(int docPos) const;

    // The document's raw characters with every line break written as CR LF.
    static QString withCrLf(QStringView raw, qsizetype expectedBreaks = -1);

private:
    // A paragraph as the document's block tree places it.
    struct Paragraph
    {
        int position = 0;
        int length = 0;    // its break included
        int number = 0;
        // Its line separators: [firstSeparator, endSeparator) in m_lineSeparators.
        qsizetype firstSeparator = 0;
        qsizetype endSeparator = 0;

        bool contains(int docPos) const { return docPos >= position && docPos < position + length; }
        int breakPosition() const { return position + length - 1; }
        qsizetype textStart() const { return qsizetype(position) + number + firstSeparator; }
        // The text position of the CR of its break (for the last paragraph, the end of the text).
        qsizetype textBreak() const { return qsizetype(breakPosition()) + number + endSeparator; }
    };
    // Enough for the paragraphs that a screen, or an editing procedure around the caret, touches.
    static constexpr std::size_t kRecentParagraphs = 64;

    const Paragraph &paragraphAt(int docPos) const;
    const Paragraph *recentAtText(qsizetype textPos) const;
    void findSeparators(Paragraph &paragraph) const;
    void followParagraphs(int position, int charsRemoved, int charsAdded, QStringView added);
    void forgetParagraphs();
    int documentLength() const;
    void readDocumentLength();
    qsizetype separatorsBefore(int docPos) const;
    QString rawText(int from, int to) const;
    void rebuildSeparators();

    QTextDocument *m_doc;
    int m_documentLength = 0;
    std::vector<int> m_lineSeparators;
    // The paragraphs of the last conversions, in document order, which the next ones find
    // without the block tree. An edit keeps those wholly before it and the one it stays inside;
    // when they are too many, the one farthest from the new one goes.
    mutable std::vector<Paragraph> m_recent;
    // The one the last conversion used: the next is most often in it again.
    mutable std::size_t m_newest = 0;
    mutable QString m_text;
    mutable bool m_textValid = false;
};
