#include "platform/rich_text_box.h"

#include "platform/bgr_color.h"
#include "platform/bullet_lists.h"
#include "platform/whole_file.h"

#include "platform/rich_text_box_decode.h"
#include "platform/rich_text_box_index.h"
#include "platform/rich_text_box_keys.h"
#include "platform/rich_text_box_layout.h"
#include "platform/rich_text_box_print.h"
#include "platform/rich_text_box_scroll_bar.h"
#include "platform/rtf/rtf_writer.h"
#include "platform/screen.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QtMath>

#include <climits>
#include <memory>
#include <optional>

namespace {

// Counts nested calls for as long as it lives.
class Depth
{
public:
    explicit Depth(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Depth() { --m_depth; }
    Q_DISABLE_COPY_MOVE(Depth)

private:
    int &m_depth;
};

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= RichTextBox::LeftButton;
    if (buttons & Qt::RightButton)
        code |= RichTextBox::RightButton;
    if (buttons & Qt::MiddleButton)
        code |= RichTextBox::MiddleButton;
    return code;
}

// The key event that types keyAscii, for a KeyPress handler that changed the character.
QKeyEvent typingEvent(const QKeyEvent *original, int keyAscii)
{
    const auto make = [original](int key, const QString &text) {
        return QKeyEvent(original->type(), key, Qt::NoModifier, text, original->isAutoRepeat());
    };
    switch (keyAscii) {
    case 8:
        return make(Qt::Key_Backspace, QStringLiteral("\b"));
    case 9:
        return make(Qt::Key_Tab, QStringLiteral("\t"));
    case 13:
        return make(Qt::Key_Return, QStringLiteral("\r"));
    default:
        break;
    }
    const char32_t character = char32_t(keyAscii);
    const bool typable = keyAscii >= 0x20 && keyAscii != 0x7F && keyAscii <= 0x10FFFF;
    return make(Qt::Key_unknown, typable ? QString::fromUcs4(&character, 1) : QString());
}

// A format that text can take: what an embedded picture's format carries besides is dropped.
QTextCharFormat textFormat(QTextCharFormat format)
{
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(QTextFormat::ImageName);
    format.clearProperty(QTextFormat::ImageWidth);
    format.clearProperty(QTextFormat::ImageHeight);
    return format;
}

// The rich edit control sets text without pair kerning (RTF kerns only where \kerning asks for
// it), and so does this one: the notes look as they did, and laying out a long note takes a fifth
// less. The rest of the document's font is the control's, which follows the desktop's.
void setDefaultFontUnkerned(QTextDocument *doc, QFont font)
{
    font.setKerning(false);
    doc->setDefaultFont(font);
}

} // namespace

class RichTextBox::Private
{
public:
    explicit Private(RichTextBox *box)
        : q(box)
        , index(box->document())
    {
    }

    void contentsChange(int position, int removed, int added);
    template<typename Fill>
    void replaceContent(Fill fill);
    void mergeFormat(const QTextCharFormat &format);
    void select(qsizetype start, qsizetype length);
    QPointF twipsFromCorner(const QPointF &globalPixels) const;
    int hitNearLastHit(QPoint point);

    void followLayout(qreal dy);
    void tellLayoutTheView();

    RichTextBox *q;
    TextIndex index;
    RichTextBoxLayout *layout = nullptr;
    // While the view follows what the layout moved, it is drawn anew rather than scrolled.
    bool followingLayout = false;
    qreal shiftNotFollowed = 0;
    // Above zero while a public call is changing the content: those changes are not the user's.
    int apiDepth = 0;
    // Above zero while the content is replaced as a whole; the index starts afresh afterwards.
    int replacing = 0;
    // Above zero while only formats change: the text the index holds stays as it is.
    int formatting = 0;
    // Above zero while the user undoes or redoes an edit: the index is read anew afterwards.
    int undoing = 0;
    int pointer = DefaultPointer;
    // The colour as set, also where it is not an RGB value (a negative number), so that it
    // reads back unchanged.
    qint32 backColor = 0x00FFFFFF;
    QCursor icon;
    bool leftPressed = false;
    std::unique_ptr<PageLayout> pages;
    // The paragraphs of the last two points looked up under the mouse (it goes back and forth
    // over a paragraph break), with where each starts and where the layout put it: asking the
    // document for either walks its whole tree, which costs a look-up in a long note as much as
    // all the rest. The paragraphs are forgotten on every change of the content, their places on
    // every change of the layout.
    struct Hit
    {
        QTextBlock block;
        int position = 0;
        std::optional<QRectF> rect;
    };
    Hit lastHit;
    Hit hitBefore;
    Hit hitAt(const QTextBlock &block) const;
    void remember(const Hit &hit);
};

void RichTextBox::Private::contentsChange(int position, int removed, int added)
{
    lastHit = hitBefore = Hit();
    if (replacing > 0 || formatting > 0)
        return;
    if (undoing == 0)
        index.contentsChanged(position, removed, added);
    if (apiDepth == 0 && (removed > 0 || added > 0))
        emit q->EditedByUser();
}

template<typename Fill>
void RichTextBox::Private::replaceContent(Fill fill)
{
    Depth api(apiDepth);
    QTextDocument *doc = q->document();
    // The caret leaves the document while it is filled: a caret there would be carried to the
    // end of the new text, and moving it back to the top would first lay out the whole note.
    q->setTextCursor(QTextCursor());
    {
        Depth whole(replacing);
        // No undo history for a load: it would hold a second copy of the whole note.
        doc->setUndoRedoEnabled(false);
        fill(doc);
        doc->setUndoRedoEnabled(true);
    }
    index.rebuild();
    q->setTextCursor(QTextCursor(doc));
}

void RichTextBox::Private::mergeFormat(const QTextCharFormat &format)
{
    Depth api(apiDepth);
    q->mergeCurrentCharFormat(format);
}

void RichTextBox::Private::select(qsizetype start, qsizetype length)
{
    Depth api(apiDepth);
    QTextCursor cursor = q->textCursor();
    cursor.setPosition(index.toDocumentPosition(start));
    cursor.setPosition(index.toDocumentPosition(start + length), QTextCursor::KeepAnchor);
    q->setTextCursor(cursor);
}

QPointF RichTextBox::Private::twipsFromCorner(const QPointF &globalPixels) const
{
    // From the global position: events reach the control both from its viewport and from its
    // frame, each with coordinates of its own.
    return q->mapFromGlobal(globalPixels) * q->twipsPerPixel();
}

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
    , d(new Private(this))
{
    setAcceptRichText(false);
    setVerticalScrollBar(new CachedScrollBar(Qt::Vertical));
    auto *across = new CachedScrollBar(Qt::Horizontal);
    // What lies within the document's margin beside the text is blank. (Nothing changes the
    // margin afterwards; whatever did would have to set this again.)
    across->setNegligibleRange(qFloor(document()->documentMargin()));
    setHorizontalScrollBar(across);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // The background is white whatever the desktop's theme, so the text must be dark.
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::Active, QPalette::Text, Qt::black);
    textPalette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    setPalette(textPalette);
    setDefaultFontUnkerned(document(), font());
    setBackColor(0xFFFFFF);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { d->contentsChange(position, removed, added); });
    d->layout = new RichTextBoxLayout(document());
    d->layout->setPaintDevice(viewport());
    document()->setDocumentLayout(d->layout);
    connect(d->layout, &RichTextBoxLayout::viewShifted, this, [this](qreal dy) { d->followLayout(dy); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { d->tellLayoutTheView(); });
    // Every new layout, of a part or of the whole (a new width, a font), says so through these.
    const auto forgetPlace = [this] {
        d->lastHit.rect.reset();
        d->hitBefore.rect.reset();
    };
    connect(d->layout, &QAbstractTextDocumentLayout::update, this, forgetPlace);
    connect(d->layout, &QAbstractTextDocumentLayout::updateBlock, this, forgetPlace);
    connect(d->layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, forgetPlace);
    connect(d->layout, &RichTextBoxLayout::viewShifted, this, forgetPlace);
}

RichTextBox::~RichTextBox()
{
    delete d;
}

const QString &RichTextBox::Text() const
{
    return d->index.text();
}

void RichTextBox::setText(const QString &text)
{
    // The document reads CR LF, a lone CR and a lone LF each as one paragraph break.
    d->replaceContent([&text](QTextDocument *doc) { doc->setPlainText(text); });
}

qsizetype RichTextBox::TextLength() const
{
    return d->index.length();
}

QChar RichTextBox::charAt(qsizetype pos) const
{
    return d->index.charAt(pos);
}

QString RichTextBox::textMid(qsizetype pos, qsizetype length) const
{
    return d->index.mid(pos, length);
}

QByteArray RichTextBox::TextRTF() const
{
    return rtf::write(*document());
}

qsizetype RichTextBox::SelStart() const
{
    return d->index.toTextPosition(textCursor().selectionStart());
}

void RichTextBox::setSelStart(qsizetype pos)
{
    d->select(pos, 0);
}

qsizetype RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return d->index.toTextPosition(cursor.selectionEnd()) - d->index.toTextPosition(cursor.selectionStart());
}

void RichTextBox::setSelLength(qsizetype length)
{
    const qsizetype start = SelStart();
    d->select(start, qBound(qsizetype(0), length, TextLength() - start));
}

QString RichTextBox::SelText() const
{
    return d->index.mid(SelStart(), SelLength());
}

void RichTextBox::setSelText(const QString &text)
{
    Depth api(d->apiDepth);
    QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection()) {
        // The text that replaces a selection looks like the selection's first character.
        QTextCursor first(document());
        first.setPosition(cursor.selectionStart() + 1);
        format = first.charFormat();
    }
    cursor.insertText(text, textFormat(format));
    setTextCursor(cursor);
}

void RichTextBox::setSelColor(qint32 color)
{
    QTextCharFormat format;
    format.setForeground(fromBgr(color));
    d->mergeFormat(format);
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    d->mergeFormat(format);
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    d->mergeFormat(format);
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    d->mergeFormat(format);
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    d->mergeFormat(format);
}

void RichTextBox::setSelFontName(const QString &name)
{
    if (name.isEmpty())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    d->mergeFormat(format);
}

void RichTextBox::setSelFontSize(float points)
{
    if (!(points > 0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    d->mergeFormat(format);
}

void RichTextBox::setSelBullet(bool on)
{
    Depth api(d->apiDepth);
    QTextDocument *doc = document();
    const QTextCursor selection = textCursor();
    const QTextBlock first = doc->findBlock(selection.selectionStart());
    QTextBlock last = doc->findBlock(selection.selectionEnd());
    // A selection that ends where a paragraph starts does not reach into it.
    if (selection.hasSelection() && last != first && last.position() == selection.selectionEnd())
        last = last.previous();
    const auto isBullet = [](const QTextBlock &block) {
        return block.textList() && block.textList()->format().style() == QTextListFormat::ListDisc;
    };

    QTextList *bullets = nullptr;
    for (QTextBlock block = first; on && !bullets && block.isValid(); block = block.next()) {
        if (isBullet(block))
            bullets = block.textList();
        if (block == last)
            break;
    }

    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        edit.setPosition(block.position());
        if (on && !isBullet(block)) {
            if (bullets && hasRoomFor(*bullets)) {
                bullets->add(block);
            } else {
                QTextListFormat format;
                format.setStyle(QTextListFormat::ListDisc);
                format.setIndent(1);
                bullets = edit.createList(format);
            }
        } else if (!on && block.textList()) {
            // Leaves the paragraph's own indent as it was, without the list's.
            QTextBlockFormat format = block.blockFormat();
            format.setObjectIndex(-1);
            edit.setBlockFormat(format);
        }
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

void RichTextBox::changeFormats(const std::function<void()> &change)
{
    Depth api(d->apiDepth);
    Depth formats(d->formatting);
    const int length = document()->characterCount();
    change();
    // A change of the text here would leave the index behind it.
    Q_ASSERT(document()->characterCount() == length);
    if (document()->characterCount() != length)
        d->index.rebuild();
}

qint32 RichTextBox::BackColor() const
{
    return d->backColor;
}

void RichTextBox::setBackColor(qint32 color)
{
    d->backColor = color;
    QPalette background = viewport()->palette();
    background.setColor(QPalette::Base, fromBgr(color));
    viewport()->setPalette(background);
}

RichTextBox::LoadResult RichTextBox::LoadFile(const QString &path)
{
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.opened = true;
    d->replaceContent([&](QTextDocument *doc) {
        result.report = rtf::read(bytes, doc);
        if (!result.report.isRtf)
            doc->setPlainText(decodePlainText(bytes));
    });
    return result;
}

bool RichTextBox::SaveFile(const QString &path, QString *error)
{
    return writeWholeFile(path, TextRTF(), error);
}

RichTextBox::LoadResult RichTextBox::setFileName(const QString &path)
{
    return LoadFile(path);
}

qsizetype RichTextBox::Find(const QString &text, qsizetype start, qsizetype end)
{
    const QString &all = Text();
    start = qMax(start, qsizetype(0));
    const qsizetype limit = end >= 0 ? qMin(end, all.size()) : all.size();
    if (text.isEmpty() || limit - start < text.size())
        return -1;
    const qsizetype hit = QStringView(all).left(limit).indexOf(text, start, Qt::CaseInsensitive);
    if (hit >= 0)
        d->select(hit, text.size());
    return hit;
}

int RichTextBox::MousePointer() const
{
    return d->pointer;
}

void RichTextBox::setMousePointer(int pointer)
{
    d->pointer = pointer;
    viewport()->setCursor(pointer == CustomPointer ? d->icon : QCursor(Qt::IBeamCursor));
}

void RichTextBox::setMouseIcon(const QCursor &cursor)
{
    d->icon = cursor;
    if (d->pointer == CustomPointer)
        viewport()->setCursor(cursor);
}

void RichTextBox::setToolTipText(const QString &text)
{
    setToolTip(text);
}

int RichTextBox::twipsPerPixel() const
{
    const QScreen *where = screen();
    return where ? twipsPerPixelForDpi(where->logicalDotsPerInch()) : 15;
}

void RichTextBox::setWidth(int twips)
{
    resize(qRound(double(twips) / twipsPerPixel()), height());
}

void RichTextBox::setHeight(int twips)
{
    resize(width(), qRound(double(twips) / twipsPerPixel()));
}

int RichTextBox::Width() const
{
    return width() * twipsPerPixel();
}

int RichTextBox::Height() const
{
    return height() * twipsPerPixel();
}

void RichTextBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

namespace {

// The character under a point that lies on one of a paragraph's lines, found as Qt's hit test
// and cursor rectangles find it within a paragraph; -1 when the point lies on none of its lines.
// offset is where the viewport's corner lies in the document.
int charOnLines(const QTextBlock &block, const QRectF &rect, int blockPosition, QPoint point, QPoint offset)
{
    const QTextLayout *layout = block.layout();
    // The paragraph's rectangle begins where its lines are placed, in the document. A point on
    // its top edge belongs to the paragraph above, whose bottom edge Qt counts as its own.
    const QPointF contents = point + offset;
    if (contents.y() <= rect.top() || contents.y() >= rect.bottom())
        return -1;
    const QPointF inLayout = contents - rect.topLeft();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF lineRect = line.naturalTextRect();
        if (inLayout.y() < lineRect.top() || inLayout.y() >= lineRect.bottom())
            continue;
        int at = line.xToCursor(inLayout.x(), QTextLine::CursorBetweenCharacters);
        // The nearest caret position lies after the character when the point is on its right
        // half; on the same line the character under the point is then the one before. (A caret
        // at the end of a wrapped line stands at the start of the next.)
        const QTextLine caretLine = layout->lineForTextPosition(at);
        if (at > 0 && layout->lineForTextPosition(at - 1).lineNumber() == caretLine.lineNumber()
            && point.x() < qRound(rect.left() + caretLine.cursorToX(at)) - offset.x())
            --at;
        return blockPosition + at;
    }
    return -1;
}

bool hitTestable(const QTextBlock &block)
{
    if (!block.isValid() || !block.isVisible() || block.length() <= 1)
        return false;
    const QTextLayout *layout = block.layout();
    return layout && layout->preeditAreaText().isEmpty();
}

} // namespace

RichTextBox::Private::Hit RichTextBox::Private::hitAt(const QTextBlock &block) const
{
    for (const Hit *known : {&lastHit, &hitBefore}) {
        if (block == known->block && known->rect)
            return *known;
    }
    int position;
    if (block == lastHit.block)
        position = lastHit.position;
    else if (block == lastHit.block.next())
        position = lastHit.position + lastHit.block.length();
    else if (block == lastHit.block.previous())
        position = lastHit.position - block.length();
    else
        position = block.position();
    return {block, position, q->document()->documentLayout()->blockBoundingRect(block)};
}

void RichTextBox::Private::remember(const Hit &hit)
{
    if (hit.block != lastHit.block)
        hitBefore = lastHit;
    lastHit = hit;
}

// The mouse moves over the same few lines: the paragraph of the last hit and its neighbours are
// tried before Qt's hit test, which walks the paragraphs from its nearest checkpoint on.
int RichTextBox::Private::hitNearLastHit(QPoint point)
{
    if (!lastHit.block.isValid() || q->isRightToLeft())
        return -1;
    const QPoint offset(q->horizontalScrollBar()->value(), q->verticalScrollBar()->value());
    const QTextBlock last = lastHit.block;
    for (const QTextBlock &block : {last, last.next(), last.previous()}) {
        if (!hitTestable(block))
            continue;
        const Hit hit = hitAt(block);
        const int pos = charOnLines(block, *hit.rect, hit.position, point, offset);
        if (pos >= 0) {
            remember(hit);
            return pos;
        }
    }
    return -1;
}

qsizetype RichTextBox::charFromPos(QPoint pixels) const
{
    const QPoint point = viewport()->mapFrom(this, pixels);
    int pos = d->hitNearLastHit(point);
    if (pos >= 0)
        return d->index.toTextPosition(pos);
    const QTextCursor nearest = cursorForPosition(point);
    d->remember({nearest.block(), nearest.block().position(), std::nullopt});
    pos = nearest.position();
    // The nearest cursor position lies after the character when the point is on its right
    // half; the character under the point is then the one before.
    if (pos > d->lastHit.position) {
        QTextCursor before(document());
        before.setPosition(pos - 1);
        const QRect here = cursorRect(nearest);
        if (cursorRect(before).top() == here.top() && point.x() < here.left())
            --pos;
    }
    return d->index.toTextPosition(pos);
}

qsizetype RichTextBox::formatRange(QPainter *painter, const QRect &rectTwips, const QRect &pageTwips,
                                   qsizetype from)
{
    if (painter && !painter->isActive())
        painter = nullptr;
    QPaintDevice *device = painter ? painter->device() : nullptr;
    const qreal dpiX = device ? device->logicalDpiX() : logicalDpiX();
    const qreal dpiY = device ? device->logicalDpiY() : logicalDpiY();
    const auto pixels = [dpiX, dpiY](const QRect &twips) {
        return QRectF(twips.x() * dpiX / 1440, twips.y() * dpiY / 1440, twips.width() * dpiX / 1440,
                      twips.height() * dpiY / 1440);
    };
    const QRectF rect = pixels(rectTwips);
    const QRectF clip = pageTwips.isValid() ? rect.intersected(pixels(pageTwips)) : rect;
    if (!d->pages || !d->pages->fits(device, rect.width()))
        d->pages = std::make_unique<PageLayout>(*document(), device, rect.width());
    return d->index.toTextPosition(d->pages->page(painter, rect, clip, toDocumentPosition(from)));
}

void RichTextBox::endFormatRange()
{
    d->pages.reset();
}

qsizetype RichTextBox::toDocumentPosition(qsizetype textPos) const
{
    return d->index.toDocumentPosition(textPos);
}

qsizetype RichTextBox::toTextPosition(qsizetype docPos) const
{
    return d->index.toTextPosition(int(qBound(qsizetype(0), docPos, qsizetype(INT_MAX))));
}

void RichTextBox::Private::tellLayoutTheView()
{
    layout->setView(q->verticalScrollBar()->value(), q->viewport()->height());
}

// Paragraphs above the view were laid out and took another height than estimated: the view
// moves with what it showed, which stays where it was on the screen.
void RichTextBox::Private::followLayout(qreal dy)
{
    shiftNotFollowed += dy;
    const int pixels = qRound(shiftNotFollowed);
    if (pixels == 0)
        return;
    shiftNotFollowed -= pixels;
    followingLayout = true;
    QScrollBar *bar = q->verticalScrollBar();
    bar->setValue(bar->value() + pixels);
    followingLayout = false;
}

void RichTextBox::scrollContentsBy(int dx, int dy)
{
    if (d->followingLayout)
        viewport()->update();
    else
        QTextEdit::scrollContentsBy(dx, dy);
}

void RichTextBox::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    d->tellLayoutTheView();
}

void RichTextBox::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // QTextEdit has just given the document the control's new font, kerning and all.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        setDefaultFontUnkerned(document(), font());
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    int keyCode = keyCodeOf(event);
    if (keyCode != 0) {
        emit KeyDown(keyCode, shiftStateOf(event->modifiers()));
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    const int typed = keyAsciiOf(event);
    int keyAscii = typed;
    if (typed != 0)
        emit KeyPress(keyAscii);
    if (keyAscii == typed && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        // What Qt reports of an undo or a redo need not add up: one that puts paragraphs back
        // into a list can name a range that misses some of what changed, and the index patched
        // from it would no longer match the notes. The keyboard is the only way to undo.
        {
            Depth undo(d->undoing);
            QTextEdit::keyPressEvent(event);
        }
        d->index.rebuild();
    } else if (keyAscii == typed && isAccessKey(event)) {
        // No menu took it: Qt would type the letter, which the user did not mean to.
        event->accept();
    } else if (keyAscii == typed) {
        QTextEdit::keyPressEvent(event);
    } else if (keyAscii == 0) {
        event->accept();
    } else {
        QKeyEvent replaced = typingEvent(event, keyAscii);
        QTextEdit::keyPressEvent(&replaced);
        event->setAccepted(replaced.isAccepted());
    }
}

void RichTextBox::keyReleaseEvent(QKeyEvent *event)
{
    const int keyCode = keyCodeOf(event);
    if (keyCode != 0 && !event->isAutoRepeat())
        emit KeyUp(keyCode, shiftStateOf(event->modifiers()));
    QTextEdit::keyReleaseEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF twips = d->twipsFromCorner(event->globalPosition());
    emit MouseDown(buttonCode(event->button()), shiftStateOf(event->modifiers()), float(twips.x()),
                   float(twips.y()));
    if (event->button() == Qt::LeftButton)
        d->leftPressed = true;
    QTextEdit::mousePressEvent(event);
    event->accept();
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    event->accept();
    if (event->button() != Qt::LeftButton || !d->leftPressed)
        return;
    d->leftPressed = false;
    if (rect().contains(mapFromGlobal(event->globalPosition()).toPoint()))
        emit Click();
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF twips = d->twipsFromCorner(event->globalPosition());
    emit MouseMove(buttonCode(event->buttons()), shiftStateOf(event->modifiers()), float(twips.x()),
                   float(twips.y()));
    QTextEdit::mouseMoveEvent(event);
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The program shows its own menu on a right-button MouseDown.
    Q_UNUSED(event);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Only the text, in the format found at the caret, as if it were typed.
    QTextCursor cursor = textCursor();
    cursor.insertText(source->text());
    setTextCursor(cursor);
}
