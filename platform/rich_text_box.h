#pragma once

#include <QTextEdit>

#include <functional>

#include "platform/rtf/rtf_reader.h"

class QCursor;
class QPainter;

// The rich text editing control the program works with, over QTextEdit.
//
// Positions count characters of Text(), where every line break (a paragraph break, or a line
// break inside a paragraph) is the two characters CR LF. Converting a position costs O(log n)
// or the length of one paragraph, never a pass over the whole text; Text() is cached.
// Colours are 0x00BBGGRR. Lengths of the control are twips.
//
// The clipboard and drag and drop carry plain text only. The control's own context menu is off.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    enum Pointer { DefaultPointer = 0, CustomPointer = 99 };
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum Shift { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    struct LoadResult
    {
        bool opened = false;  // the file could be read at all
        rtf::ReadReport report;
        QString error;        // why the file could not be read, for the user
    };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The plain text with CR LF line breaks. Writing replaces all content and its formatting.
    const QString &Text() const;
    void setText(const QString &text);
    qsizetype TextLength() const;
    // One character of Text() (QChar() past the end) and a stretch of it, without building
    // Text() when it is not cached.
    QChar charAt(qsizetype pos) const;
    QString textMid(qsizetype pos, qsizetype length) const;

    // The whole content as RTF, never shorter than Text().
    QByteArray TextRTF() const;

    qsizetype SelStart() const;
    // Moves the caret, clamped to the end of the text, and empties the selection.
    void setSelStart(qsizetype pos);
    qsizetype SelLength() const;
    void setSelLength(qsizetype length);
    QString SelText() const;
    // Replaces the selection (or inserts at the caret) with plain text that takes the format
    // found at the caret; the caret ends after it with nothing selected.
    void setSelText(const QString &text);

    // Formats of the selection; with an empty selection, the format of the text typed next.
    void setSelColor(qint32 color);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelStrikeThru(bool on);
    void setSelUnderline(bool on);
    void setSelFontName(const QString &name);
    void setSelFontSize(float points);
    // Bullets on or off for the paragraphs the selection touches.
    void setSelBullet(bool on);

    // Runs change, which formats text of document() directly and never alters the text itself,
    // as one of the program's own calls: the control reports no EditedByUser for it, and does not
    // read again the text that Qt reports as changed (for a format, all of it in between).
    void changeFormats(const std::function<void()> &change);

    // Background of the whole control; not part of the rich text.
    qint32 BackColor() const;
    void setBackColor(qint32 color);

    // Reads a rich text file and replaces the whole content with it. A file that is not RTF is
    // read as plain text. On failure to read the content stays as it was.
    LoadResult LoadFile(const QString &path);
    // Writes the content as RTF through QSaveFile; false (and the old file whole) on failure.
    bool SaveFile(const QString &path, QString *error = nullptr);
    // Writing a path loads that file like LoadFile.
    LoadResult setFileName(const QString &path);

    // 0-based index of the first occurrence of text at or after start (up to end, exclusive,
    // when end >= 0), ignoring case, anywhere in words; -1 when absent. A hit becomes the
    // selection; a miss leaves it.
    qsizetype Find(const QString &text, qsizetype start, qsizetype end = -1);

    int MousePointer() const;
    void setMousePointer(int pointer);
    void setMouseIcon(const QCursor &cursor);
    void setToolTipText(const QString &text);

    int twipsPerPixel() const;
    // Size inside the parent, in twips.
    void setWidth(int twips);
    void setHeight(int twips);
    int Width() const;
    int Height() const;
    void SetFocus();

    // The position of the character nearest a point given in pixels from the control's corner;
    // a point right of a line's end yields that line's CR.
    qsizetype charFromPos(QPoint pixels) const;

    // Lays out the text from position from on in a rectangle of twips and, when painter is
    // given, draws it there; returns the position of the first character that did not fit.
    // page is the printable area in twips; the painter's device decides the resolution.
    qsizetype formatRange(QPainter *painter, const QRect &rectTwips, const QRect &pageTwips,
                          qsizetype from);
    // Frees what formatRange cached.
    void endFormatRange();

    // Conversions between Text() positions and the document's own.
    qsizetype toDocumentPosition(qsizetype textPos) const;
    qsizetype toTextPosition(qsizetype docPos) const;

signals:
    void Click();
    // keyCode in and out: setting it to 0 keeps the key from the control.
    void KeyDown(int &keyCode, int shift);
    // A typed character; setting it to 0 keeps it from the control.
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    // The control changed the content on its own (typing, undo, redo, drag and drop, input
    // methods, a middle-click paste); the program's own calls never emit it.
    void EditedByUser();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    class Private;
    Private *d;
};

// The desktop's virtual key code for a Qt key (letters 65-90, Enter 13, Space 32, Insert 45,
// Delete 46, ...), 0 for keys it has none for.
int virtualKeyCode(int qtKey);
