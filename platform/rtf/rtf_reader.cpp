#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/rtf_reader_state.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace rtf {
namespace {

// Deeper groups are skipped whole, so that the stack stays small. Mail programs that wrap
// HTML in RTF nest a few thousand levels deep.
constexpr qsizetype kMaxDepth = 8192;
// Room for decoded pictures on top of a multiple of the input, so that a small file cannot
// claim gigabytes through a forged image header.
constexpr qint64 kPictureAllowance = 64LL << 20;
constexpr qint64 kPictureInputFactor = 16;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Where the document group starts, or -1 when the bytes are not RTF.
qsizetype rtfStart(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

namespace detail {

Reader::Reader(QByteArrayView bytes, QTextDocument *doc, ReadReport &report)
    : m_tokens(bytes)
    , m_report(report)
    , m_builder(doc, m_tables)
    , m_pictureBudget(kPictureAllowance + kPictureInputFactor * bytes.size())
{
    m_stack.reserve(64);
}

void Reader::lose(const QString &what)
{
    if (!m_report.lost.contains(what))
        m_report.lost.append(what);
}

void Reader::run()
{
    for (;;) {
        Token t = m_tokens.next();
        if (t.type == Token::End)
            break;
        if (m_skip > 0 && skipsFallback(t))
            continue;
        if (!m_stack.empty() && t.type != Token::GroupEnd && t.type != Token::Word) {
            const Group &g = top();
            // After \* only a destination we know may follow, and inside \upr only \ud counts.
            if (g.starred || (g.dest == Dest::UprChild && !(t.type == Token::Symbol && t.symbol == '*'))) {
                if (t.type == Token::GroupStart && !m_tokens.skipGroup())
                    m_malformed = true;
                skipCurrentGroup();
                continue;
            }
        }
        switch (t.type) {
        case Token::GroupStart:
            pushGroup();
            break;
        case Token::GroupEnd:
            popGroup();
            break;
        case Token::Word:
            onWord(t);
            break;
        case Token::Symbol:
            onSymbol(t.symbol);
            break;
        case Token::Hex:
            onBytes({reinterpret_cast<const char *>(&t.byte), 1});
            break;
        case Token::Text:
            onRawText(t.text);
            break;
        case Token::Binary:
            if (top().dest == Dest::Picture)
                m_picture.appendBinary(t.text);
            break;
        case Token::End:
            break;
        }
        if (m_stack.empty())
            break;
    }

    flushBytes();
    if (!m_stack.empty()) {
        // A missing final brace: everything read so far stands.
        m_malformed = true;
        const Group &g = top();
        m_builder.finish(g.para, g.chars);
    }
    for (const char c : m_tokens.rest()) {
        if (!isSpace(c) && c != '\0') {
            m_malformed = true;
            break;
        }
    }
    m_report.wellFormed = !m_malformed && !m_tokens.clamped();
}

bool Reader::skipsFallback(Token &t)
{
    switch (t.type) {
    case Token::GroupStart:
    case Token::GroupEnd:
    case Token::End:
        // A brace ends the fallback early.
        m_skip = 0;
        return false;
    case Token::Text:
        if (qsizetype(t.text.size()) <= m_skip) {
            m_skip -= int(t.text.size());
            return true;
        }
        t.text.remove_prefix(size_t(m_skip));
        m_skip = 0;
        return false;
    default:
        --m_skip;
        return true;
    }
}

void Reader::skipCurrentGroup()
{
    if (m_stack.size() < 2) {
        // The document group itself is never skipped: a stray \* there loses nothing.
        top().starred = false;
        m_malformed = true;
        return;
    }
    if (!m_tokens.skipGroup())
        m_malformed = true;
    m_stack.pop_back();
}

void Reader::pushGroup()
{
    flushBytes();
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    if (m_stack.size() >= kMaxDepth) {
        m_malformed = true;
        lose(QStringLiteral("content nested too deeply"));
        if (!m_tokens.skipGroup())
            m_malformed = true;
        return;
    }
    Group g = top();
    g.starred = g.startsPicture = g.startsPn = false;
    if (g.dest == Dest::Upr)
        g.dest = Dest::UprChild;
    m_stack.push_back(g);
}

void Reader::popGroup()
{
    flushBytes();
    if (top().dest == Dest::FontTable)
        finishFontName();
    const Group closing = top();
    m_stack.pop_back();
    if (m_stack.empty()) {
        m_builder.finish(closing.para, closing.chars);
        return;
    }
    Group &outer = top();
    if (closing.startsPicture)
        finishPicture(outer.dest);
    if (closing.dest == Dest::PnSuffix && !m_pnSuffix.isEmpty())
        outer.para.listSuffix = m_pnSuffix.at(0).unicode();
    if (closing.startsPn && outer.para.list != ListSource::Word) {
        outer.para.list = closing.para.list;
        outer.para.listStyle = closing.para.listStyle;
        outer.para.listLevel = closing.para.listLevel;
        outer.para.listSuffix = closing.para.listSuffix;
        outer.para.listStart = closing.para.listStart;
    }
}

void Reader::onSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        top().starred = true;
        break;
    case '\\':
    case '{':
    case '}':
        onBytes({&symbol, 1});
        break;
    case '~':
        flushBytes();
        emitUnicode(0x00A0);
        break;
    case '-':
        flushBytes();
        emitUnicode(0x00AD);
        break;
    case '_':
        flushBytes();
        emitUnicode(0x2011);
        break;
    case '\n':
        flushBytes();
        endParagraph();
        break;
    default:
        break;
    }
}

void Reader::onBytes(std::string_view bytes)
{
    switch (top().dest) {
    case Dest::Normal:
    case Dest::Capture:
    case Dest::PnSuffix:
        m_bytes.append(bytes.data(), qsizetype(bytes.size()));
        break;
    case Dest::FontTable:
        onFontTableText(bytes);
        break;
    case Dest::ColorTable:
        for (const char c : bytes) {
            if (c == ';')
                m_tables.colors.endEntry();
        }
        break;
    case Dest::Picture:
        m_picture.appendHex(bytes);
        break;
    default:
        break;
    }
}

void Reader::onRawText(std::string_view text)
{
    // Control bytes written as they are belong to the file's layout: a writer gives a control
    // character of the text as \'xx or \uN.
    const auto isLayout = [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; };
    for (;;) {
        const auto stop = std::find_if(text.begin(), text.end(), isLayout);
        const size_t length = size_t(stop - text.begin());
        if (length > 0)
            onBytes(text.substr(0, length));
        if (stop == text.end())
            return;
        text.remove_prefix(length + 1);
    }
}

void Reader::onFontTableText(std::string_view bytes)
{
    for (;;) {
        const size_t semicolon = bytes.find(';');
        m_fontName.append(bytes.data(), qsizetype(std::min(semicolon, bytes.size())));
        if (semicolon == std::string_view::npos)
            return;
        finishFontName();
        bytes.remove_prefix(semicolon + 1);
    }
}

// Bytes of a name come in the font's own code page, and \uN between them: the bytes read so
// far are decoded before a \uN character joins the name.
void Reader::decodeFontName()
{
    if (m_fontNumber != INT_MIN && !m_fontName.isEmpty()) {
        // A symbol font spells its name in ANSI, not in its pictures.
        const bool symbolCharset = m_tables.fonts.entry(m_fontNumber).codepage == kSymbolCodepage;
        m_decoder.decode(m_fontName, symbolCharset ? kAnsiCodepage : codepageOf(m_fontNumber), m_fontNameText);
    }
    m_fontName.clear();
}

void Reader::finishFontName()
{
    decodeFontName();
    const QString name = m_fontNameText.trimmed();
    m_fontNameText.clear();
    if (m_fontNumber == INT_MIN || name.isEmpty())
        return;
    FontEntry &font = m_tables.fonts.entry(m_fontNumber);
    font.family = name;
    // Other symbol fonts draw their own pictures for the bytes; read as ANSI, the font finds
    // them again by the same codes.
    if (font.codepage == kSymbolCodepage && font.family.compare(u"Symbol", Qt::CaseInsensitive) != 0)
        font.codepage = kAnsiCodepage;
    m_cachedFont = INT_MIN;
}

int Reader::documentCodepage() const
{
    return m_ansiCodepage > 0 ? m_ansiCodepage : m_charsetCodepage;
}

int Reader::codepageOf(int font)
{
    if (font != m_cachedFont) {
        const FontEntry *entry = m_tables.fonts.find(font);
        m_cachedCodepage = entry && entry->codepage > 0 ? entry->codepage : documentCodepage();
        m_cachedFont = font;
    }
    return m_cachedCodepage;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    m_decoded.truncate(0);
    m_decoder.decode(m_bytes, codepageOf(top().chars.font), m_decoded);
    m_bytes.truncate(0);
    output(m_decoded);
}

void Reader::emitUnicode(int value)
{
    char32_t c = value < 0 ? char32_t(value + 65536) : char32_t(value);
    if (value < -65536)
        c = QChar::ReplacementCharacter;
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (m_highSurrogate)
            output(u"\uFFFD");
        m_highSurrogate = char16_t(c);
        return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && m_highSurrogate) {
        c = QChar::surrogateToUcs4(m_highSurrogate, char16_t(c));
        m_highSurrogate = 0;
    }
    // Symbol fonts reached through Unicode use the private-use codes of their bytes.
    if (c >= 0xF020 && c <= 0xF0FF && codepageOf(top().chars.font) == kSymbolCodepage)
        c = symbolChar(static_cast<unsigned char>(c & 0xFF));
    QString text;
    appendChar(c, text);
    output(text);
}

void Reader::output(QStringView text)
{
    Group &g = top();
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        output(u"\uFFFD");
    }
    switch (g.dest) {
    case Dest::Normal:
        if (g.chars.hidden)
            return;
        if (m_pendingCells > 0) {
            m_builder.appendText(QString(m_pendingCells, u'\t'), g.chars);
            m_pendingCells = 0;
        }
        if (g.para.inTable && !m_capture.isEmpty()) {
            // A table row cannot hold a list: the bullet stays where the writer drew it.
            m_builder.appendText(m_capture, g.chars);
            m_capture.clear();
        }
        m_builder.appendText(text, g.chars);
        break;
    case Dest::Capture:
        m_capture.append(text);
        break;
    case Dest::PnSuffix:
        m_pnSuffix.append(text);
        break;
    case Dest::FontTable:
        if (m_fontNumber != INT_MIN) {
            decodeFontName();
            m_fontNameText.append(text);
        }
        break;
    default:
        break;
    }
}

void Reader::endParagraph()
{
    const Group &g = top();
    if (g.dest != Dest::Normal)
        return;
    if (g.para.inTable) {
        // A table row is one paragraph; the paragraphs of a cell become lines in it.
        output(u"\u2028");
        m_capture.clear();
        return;
    }
    m_pendingCells = 0;
    m_builder.endParagraph(g.para, g.chars, m_capture);
    m_capture.clear();
    // A \pn group's starting number is for the paragraph it came with, not the ones after.
    top().para.listStart = 0;
}

void Reader::finishPicture(Dest outer)
{
    if (outer != Dest::Normal)
        return;
    if (!m_picture.isShowable()) {
        lose(m_picture.kindName());
        return;
    }
    const QImage image = m_picture.decode(m_pictureBudget);
    if (image.isNull()) {
        lose(m_picture.kindName());
        return;
    }
    // The decoded image only proves the data sound; the budget still bounds the work.
    m_pictureBudget -= image.sizeInBytes();
    m_builder.appendImage(m_picture.data(), m_picture.displaySize(image), top().chars);
}

} // namespace detail

ReadReport read(QByteArrayView bytes, QTextDocument *doc)
{
    ReadReport report;
    const bool undo = doc->isUndoRedoEnabled();
    // Without undo the document keeps no copy of what is inserted, and the stack is left empty.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    const qsizetype start = rtfStart(bytes);
    if (start >= 0) {
        report.isRtf = true;
        QTextCursor edit(doc);
        edit.beginEditBlock();
        detail::Reader(bytes.sliced(start), doc, report).run();
        edit.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    return report;
}

} // namespace rtf
