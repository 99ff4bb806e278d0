#include "platform/rtf/rtf_reader.h"

#include "platform/rtf/rtf_builder.h"
#include "platform/rtf/rtf_codepages.h"
#include "platform/rtf/rtf_keywords.h"
#include "platform/rtf/rtf_picture.h"
#include "platform/rtf/rtf_tables.h"
#include "platform/rtf/rtf_tokenizer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>

#include <algorithm>
#include <climits>
#include <vector>

namespace rtf {
namespace {

// Deeper groups are skipped whole, so that the stack stays small. Mail programs that wrap
// HTML in RTF nest a few thousand levels deep.
constexpr qsizetype kMaxDepth = 8192;
// Room for decoded pictures on top of a multiple of the input, so that a small file cannot
// claim gigabytes through a forged image header.
constexpr qint64 kPictureAllowance = 64LL << 20;
constexpr qint64 kPictureInputFactor = 16;

enum class Dest : std::uint8_t {
    Normal, // text goes into the document
    Silent, // text is dropped, but a result inside may show (\object, \shp)
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    PnProps, // {\*\pn ...}: the list properties of the paragraph around it
    PnSuffix, // {\pntxta ...}: what follows a rich edit number
    Picture,
    Upr, // {\upr {ansi}{\*\ud {unicode}}}: only the \ud part counts
    UprChild, // a group right inside \upr, until it shows whether it is the \ud part
    Capture, // {\pntext ...}, {\listtext ...}: the bullet as the writer drew it
};

struct Group
{
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1; // \uc
    Dest dest = Dest::Normal;
    Dest uprOuter = Dest::Normal; // where \ud text goes
    bool starred = false; // \* seen: only a known destination may follow
    bool startsPicture = false;
    bool startsPn = false;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

class Reader
{
public:
    Reader(QByteArrayView bytes, QTextDocument *doc, ReadReport &report);
    void run();

private:
    Group &top() { return m_stack.back(); }
    void lose(const QString &what);
    bool skipsFallback(Token &t);
    void skipCurrentGroup();
    void pushGroup();
    void popGroup();
    void onWord(const Token &t);
    void onDestination(Kw id, Group &g);
    void onTableWord(Kw id, int value, Group &g);
    void onCharWord(Kw id, int value, bool on, CharProps &c);
    void onParaWord(Kw id, int value, Group &g);
    void onSymbol(char symbol);
    void onBytes(std::string_view bytes);
    void onFontTableText(std::string_view bytes);
    void flushBytes();
    void finishFontName();
    void emitUnicode(int value);
    void output(QStringView text);
    void endParagraph();
    void finishPicture(Dest outer);
    int codepageOf(int font);
    int documentCodepage() const;

    Tokenizer m_tokens;
    ReadReport &m_report;
    DocTables m_tables;
    DocumentBuilder m_builder;
    TextDecoder m_decoder;
    std::vector<Group> m_stack;
    QByteArray m_bytes; // literal bytes not decoded yet: their font decides their code page
    QString m_decoded;
    QString m_capture; // the last \pntext or \listtext of the paragraph
    QString m_pnSuffix;
    QByteArray m_fontName;
    int m_fontNumber = INT_MIN; // the font table entry being read
    int m_cachedFont = INT_MIN;
    int m_cachedCodepage = 0;
    int m_ansiCodepage = 0; // \ansicpg
    int m_charsetCodepage = kAnsiCodepage; // \ansi \mac \pc \pca
    int m_defaultFont = -1;
    int m_skip = 0; // fallback characters after \u still to skip
    int m_pendingCells = 0;
    char16_t m_highSurrogate = 0;
    Picture m_picture;
    qint64 m_pictureBudget;
    bool m_malformed = false;
};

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
            onBytes(t.text);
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
    }
}

void Reader::onWord(const Token &t)
{
    flushBytes();
    Group &g = top();
    const Keyword *k = findKeyword(t.word);
    if (g.starred || g.dest == Dest::UprChild) {
        const bool known = k && k->kind == KeywordKind::Destination;
        if (!known || (g.dest == Dest::UprChild && k->id != Kw::Ud)) {
            skipCurrentGroup();
            return;
        }
        g.starred = false;
    }
    if (!k)
        return;
    const int value = t.hasParam ? t.param : k->value;
    switch (k->kind) {
    case KeywordKind::Symbol:
        emitUnicode(k->value);
        return;
    case KeywordKind::Destination:
        onDestination(k->id, g);
        return;
    default:
        break;
    }
    const bool on = k->kind != KeywordKind::Toggle || !t.hasParam || t.param != 0;
    switch (k->id) {
    case Kw::Ansi:
        m_charsetCodepage = kAnsiCodepage;
        break;
    case Kw::Mac:
        m_charsetCodepage = 10000;
        break;
    case Kw::Pc:
        m_charsetCodepage = 437;
        break;
    case Kw::Pca:
        m_charsetCodepage = 850;
        break;
    case Kw::AnsiCpg:
        m_ansiCodepage = value;
        m_cachedFont = INT_MIN;
        break;
    case Kw::Deff:
        m_defaultFont = value;
        g.chars.font = value;
        break;
    case Kw::Uc:
        g.unicodeSkip = std::max(0, value);
        break;
    case Kw::U:
        emitUnicode(value);
        m_skip = g.unicodeSkip;
        break;
    case Kw::Par:
        if (g.dest == Dest::FontTable && m_stack.size() > 1) {
            // A font table that was never closed: the document text has begun.
            finishFontName();
            g.dest = Dest::Normal;
        }
        endParagraph();
        break;
    case Kw::Cell:
        if (g.dest == Dest::Normal)
            ++m_pendingCells;
        break;
    case Kw::Row:
        if (g.dest == Dest::Normal) {
            m_pendingCells = std::max(0, m_pendingCells - 1);
            output(u"");
            g.para.inTable = false;
            endParagraph();
        }
        break;
    default:
        onTableWord(k->id, value, g);
        onCharWord(k->id, value, on, g.chars);
        onParaWord(k->id, value, g);
        break;
    }
}

void Reader::onDestination(Kw id, Group &g)
{
    // The document group itself never turns into a destination, or one stray word would
    // swallow the whole document.
    if (m_stack.size() < 2 && id != Kw::Ud)
        return;
    const bool inText = g.dest == Dest::Normal;
    switch (id) {
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        m_fontNumber = INT_MIN;
        break;
    case Kw::ColorTable:
        g.dest = Dest::ColorTable;
        break;
    case Kw::ListTable:
        g.dest = Dest::ListTable;
        break;
    case Kw::ListOverrideTable:
        g.dest = Dest::ListOverrideTable;
        break;
    case Kw::List:
        if (g.dest == Dest::ListTable)
            m_tables.lists.beginList();
        break;
    case Kw::ListLevel:
        if (g.dest == Dest::ListTable)
            m_tables.lists.beginLevel();
        break;
    case Kw::ListOverride:
        if (g.dest == Dest::ListOverrideTable)
            m_tables.lists.beginOverride();
        break;
    case Kw::Upr:
        g.uprOuter = g.dest;
        g.dest = Dest::Upr;
        break;
    case Kw::Ud:
        if (g.dest == Dest::UprChild)
            g.dest = g.uprOuter;
        break;
    case Kw::HeaderFooter:
        lose(QStringLiteral("a page header or footer"));
        skipCurrentGroup();
        break;
    case Kw::Footnote:
        lose(QStringLiteral("a footnote"));
        skipCurrentGroup();
        break;
    case Kw::Annotation:
        lose(QStringLiteral("a comment"));
        skipCurrentGroup();
        break;
    case Kw::Pict:
        if (g.dest != Dest::Normal && g.dest != Dest::Silent) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::Picture;
        g.startsPicture = true;
        m_picture.reset();
        break;
    case Kw::Object:
        lose(QStringLiteral("an embedded object"));
        if (inText)
            g.dest = Dest::Silent;
        break;
    case Kw::Shape:
        lose(QStringLiteral("a drawing shape"));
        if (inText)
            g.dest = Dest::Silent;
        break;
    case Kw::Result:
    case Kw::ShapeResult:
        if (g.dest == Dest::Silent)
            g.dest = Dest::Normal;
        break;
    case Kw::PnText:
    case Kw::ListText:
        if (!inText) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::Capture;
        m_capture.clear();
        break;
    case Kw::Pn:
        if (!inText) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::PnProps;
        g.startsPn = true;
        g.para.list = ListSource::None;
        g.para.listStyle = QTextListFormat::ListDecimal;
        g.para.listLevel = 0;
        g.para.listSuffix = 0;
        break;
    case Kw::PnTxtA:
        if (g.dest != Dest::PnProps) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::PnSuffix;
        m_pnSuffix.clear();
        break;
    case Kw::SkipDest:
    case Kw::FldInst:
        skipCurrentGroup();
        break;
    default: // \field, \fldrslt, \shppict: their text is the document's
        break;
    }
}

void Reader::onTableWord(Kw id, int value, Group &g)
{
    switch (g.dest) {
    case Dest::FontTable:
        if (id == Kw::F) {
            finishFontName();
            m_fontNumber = value;
            m_tables.fonts.entry(value);
        } else if (m_fontNumber != INT_MIN && id == Kw::FCharset) {
            FontEntry &font = m_tables.fonts.entry(m_fontNumber);
            font.charset = value;
            font.codepage = codepageForCharset(value);
        } else if (m_fontNumber != INT_MIN && id == Kw::Cpg) {
            m_tables.fonts.entry(m_fontNumber).codepage = value;
        } else if (id == Kw::Pard && m_stack.size() > 1) {
            // A font table that was never closed: the document text has begun.
            finishFontName();
            g.dest = Dest::Normal;
        }
        m_cachedFont = INT_MIN;
        break;
    case Dest::ColorTable:
        if (id == Kw::Red)
            m_tables.colors.setRed(value);
        else if (id == Kw::Green)
            m_tables.colors.setGreen(value);
        else if (id == Kw::Blue)
            m_tables.colors.setBlue(value);
        break;
    case Dest::ListTable:
        if (id == Kw::ListId)
            m_tables.lists.setListId(value);
        else if (id == Kw::LevelNfc)
            m_tables.lists.setLevelNumbering(value);
        break;
    case Dest::ListOverrideTable:
        if (id == Kw::ListId)
            m_tables.lists.setOverrideListId(value);
        else if (id == Kw::Ls)
            m_tables.lists.setOverrideNumber(value);
        break;
    case Dest::Picture:
        switch (id) {
        case Kw::PngBlip:
            m_picture.setKind(Picture::Kind::Png);
            break;
        case Kw::JpegBlip:
            m_picture.setKind(Picture::Kind::Jpeg);
            break;
        case Kw::WmfBlip:
            m_picture.setKind(Picture::Kind::Wmf);
            break;
        case Kw::EmfBlip:
            m_picture.setKind(Picture::Kind::Emf);
            break;
        case Kw::DibBlip:
            m_picture.setKind(Picture::Kind::Dib);
            break;
        case Kw::BmpBlip:
            m_picture.setKind(Picture::Kind::Bitmap);
            break;
        case Kw::MacPict:
            m_picture.setKind(Picture::Kind::MacPict);
            break;
        case Kw::PmMetafile:
            m_picture.setKind(Picture::Kind::Os2Metafile);
            break;
        case Kw::PicwGoal:
            m_picture.setGoalWidth(value);
            break;
        case Kw::PichGoal:
            m_picture.setGoalHeight(value);
            break;
        case Kw::PicScaleX:
            m_picture.setScaleX(value);
            break;
        case Kw::PicScaleY:
            m_picture.setScaleY(value);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Reader::onCharWord(Kw id, int value, bool on, CharProps &c)
{
    using F = QTextCharFormat;
    const auto underline = [&](F::UnderlineStyle style) {
        c.underline = on ? std::uint8_t(style) : std::uint8_t(F::NoUnderline);
    };
    switch (id) {
    case Kw::Plain:
        c = CharProps();
        c.font = m_defaultFont;
        break;
    case Kw::F:
        if (top().dest != Dest::FontTable)
            c.font = value;
        break;
    case Kw::B:
        c.bold = on;
        break;
    case Kw::I:
        c.italic = on;
        break;
    case Kw::Ul:
        underline(F::SingleUnderline);
        break;
    case Kw::UlNone:
        c.underline = F::NoUnderline;
        break;
    case Kw::UlDotted:
        underline(F::DotLine);
        break;
    case Kw::UlDash:
        underline(F::DashUnderline);
        break;
    case Kw::UlDashDot:
        underline(F::DashDotLine);
        break;
    case Kw::UlDashDotDot:
        underline(F::DashDotDotLine);
        break;
    case Kw::UlWave:
        underline(F::WaveUnderline);
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        c.strike = on;
        break;
    case Kw::Super:
        c.verticalAlign = F::AlignSuperScript;
        break;
    case Kw::Sub:
        c.verticalAlign = F::AlignSubScript;
        break;
    case Kw::NoSuperSub:
        c.verticalAlign = F::AlignNormal;
        break;
    case Kw::Up:
        c.verticalAlign = value > 0 ? F::AlignSuperScript : F::AlignNormal;
        break;
    case Kw::Dn:
        c.verticalAlign = value > 0 ? F::AlignSubScript : F::AlignNormal;
        break;
    case Kw::Fs:
        // Word's own limit is 1638 points.
        c.halfPoints = value > 0 ? std::clamp(value, 2, 3276) : 0;
        break;
    case Kw::Cf:
        c.foreground = value;
        break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::ChCbPat:
        c.background = value;
        break;
    case Kw::Hidden:
        c.hidden = on;
        break;
    default:
        break;
    }
}

void Reader::onParaWord(Kw id, int value, Group &g)
{
    ParaProps &p = g.para;
    switch (id) {
    case Kw::Pard:
        p = ParaProps();
        break;
    case Kw::Ql:
        p.alignment = 0;
        break;
    case Kw::Qr:
        p.alignment = 1;
        break;
    case Kw::Qc:
        p.alignment = 2;
        break;
    case Kw::Qj:
        p.alignment = 3;
        break;
    case Kw::Li:
        p.leftIndent = value;
        break;
    case Kw::Ri:
        p.rightIndent = value;
        break;
    case Kw::Fi:
        p.firstIndent = value;
        break;
    case Kw::Sb:
        p.spaceBefore = value;
        break;
    case Kw::Sa:
        p.spaceAfter = value;
        break;
    case Kw::InTbl:
        p.inTable = true;
        break;
    case Kw::Ls:
        if (g.dest != Dest::ListOverrideTable) {
            p.list = ListSource::Word;
            p.listNumber = value;
        }
        break;
    case Kw::Ilvl:
        p.listLevel = std::clamp(value, 0, 8);
        break;
    case Kw::PnLvlBlt:
        p.list = ListSource::RichEdit;
        p.listStyle = QTextListFormat::ListDisc;
        break;
    case Kw::PnLvlBody:
        p.list = ListSource::RichEdit;
        break;
    case Kw::PnLvl:
        p.list = ListSource::RichEdit;
        p.listLevel = std::clamp(value - 1, 0, 8);
        break;
    case Kw::PnLvlCont:
        p.list = ListSource::None;
        break;
    case Kw::PnDec:
        p.listStyle = QTextListFormat::ListDecimal;
        break;
    case Kw::PnUcLtr:
        p.listStyle = QTextListFormat::ListUpperAlpha;
        break;
    case Kw::PnLcLtr:
        p.listStyle = QTextListFormat::ListLowerAlpha;
        break;
    case Kw::PnUcRm:
        p.listStyle = QTextListFormat::ListUpperRoman;
        break;
    case Kw::PnLcRm:
        p.listStyle = QTextListFormat::ListLowerRoman;
        break;
    default:
        break;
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

void Reader::finishFontName()
{
    if (m_fontNumber == INT_MIN || m_fontName.trimmed().isEmpty()) {
        m_fontName.clear();
        return;
    }
    FontEntry &font = m_tables.fonts.entry(m_fontNumber);
    const bool symbolCharset = font.codepage == kSymbolCodepage;
    QString name;
    m_decoder.decode(m_fontName, symbolCharset ? kAnsiCodepage : codepageOf(m_fontNumber), name);
    font.family = name.trimmed();
    // Other symbol fonts draw their own pictures for the bytes; read as ANSI, the font finds
    // them again by the same codes.
    if (symbolCharset && font.family.compare(u"Symbol", Qt::CaseInsensitive) != 0)
        font.codepage = kAnsiCodepage;
    m_fontName.clear();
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

// Where the document group starts, or -1 when the bytes are not RTF.
qsizetype rtfStart(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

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
        Reader(bytes.sliced(start), doc, report).run();
        edit.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    return report;
}

} // namespace rtf
