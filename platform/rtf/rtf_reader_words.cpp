// The reader's control words: what each one does to the group, the tables and the document.
#include "platform/rtf/rtf_reader_state.h"

#include <QTextListFormat>

#include <algorithm>

namespace rtf::detail {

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
        // The destination is accepted, so the rest of the group is read normally.
        g.starred = false;
    }
    // Unknown words outside a starred group are ignored, and the group goes on being read.
    if (!k)
        return;
    // An explicit parameter wins over the keyword's default: \fs24 gives 24, while a bare word
    // gives k->value.
    const int value = t.hasParam ? t.param : k->value;
    switch (k->kind) {
    // Symbol words always emit the code point stored in the keyword, whatever their parameter.
    case KeywordKind::Symbol:
        emitUnicode(k->value);
        return;
    case KeywordKind::Destination:
        onDestination(k->id, g);
        return;
    default:
        break;
    }
    // Only a toggle written with parameter 0 turns off: \b0 gives false, while \b and \b1 give
    // true. Every other kind of word gives true.
    const bool on = k->kind != KeywordKind::Toggle || !t.hasParam || t.param != 0;
    switch (k->id) {
    // These charset words only set the fallback code page; a \ansicpg, when given, takes
    // precedence in documentCodepage.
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
    // The cached code page may have come from documentCodepage, so the cache is reset to force a
    // fresh lookup.
    case Kw::AnsiCpg:
        m_ansiCodepage = value;
        m_cachedFont = INT_MIN;
        break;
    // The default font is kept for \plain, and also set on the current group.
    case Kw::Deff:
        m_defaultFont = value;
        g.chars.font = value;
        break;
    // A negative count is read as 0, so no fallback characters are skipped.
    case Kw::Uc:
        g.unicodeSkip = std::max(0, value);
        break;
    case Kw::U:
        emitUnicode(value);
        m_skip = g.unicodeSkip;
        break;
    // The font name read so far is stored before the group turns into document text.
    case Kw::Par:
        if (g.dest == Dest::FontTable && m_stack.size() > 1) {
            // A font table that was never closed: the document text has begun.
            finishFontName();
            g.dest = Dest::Normal;
        }
        endParagraph();
        break;
    // Cell ends are only counted; output writes their tabs before the next text, so the last cell
    // of a row gets none.
    case Kw::Cell:
        if (g.dest == Dest::Normal)
            ++m_pendingCells;
        break;
    // \row removes the last cell's tab, and output("") writes the tabs of empty cells in between.
    // For "a\cell\cell\cell\row", three ends become two tabs. Clearing inTable first makes
    // endParagraph close a real paragraph instead of adding a line separator.
    case Kw::Row:
        if (g.dest == Dest::Normal) {
            m_pendingCells = std::max(0, m_pendingCells - 1);
            output(u"");
            g.para.inTable = false;
            endParagraph();
        }
        break;
    // Each handler ignores words that are not its own. The table handler runs first, so a \pard in
    // an unclosed font table switches to text before onParaWord resets the paragraph.
    default:
        onTableWord(k->id, value, g);
        onCharWord(k->id, value, on, g.chars);
        onParaWord(k->id, value, g);
        break;
    }
}

// g is the top group; its dest is changed in place, so the change lasts until the group closes.
void Reader::onDestination(Kw id, Group &g)
{
    // The document group itself never turns into a destination, or one stray word would
    // swallow the whole document.
    if (m_stack.size() < 2 && id != Kw::Ud)
        return;
    // Taken before the switch, because several cases change g.dest.
    const bool inText = g.dest == Dest::Normal;
    switch (id) {
    case Kw::FontTable:
        g.dest = Dest::FontTable;
        // No entry is current until the first \f, so text before it names no font.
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
    // \list, \listlevel and \listoverride only count inside their tables; elsewhere the group
    // keeps its destination.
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
    // A picture is only taken where text can show or where a result may show. popGroup uses
    // startsPicture to call finishPicture once the group closes.
    case Kw::Pict:
        if (g.dest != Dest::Normal && g.dest != Dest::Silent) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::Picture;
        g.startsPicture = true;
        m_picture.reset();
        break;
    // The object's own data is silenced; a \result inside turns the group back to Normal, so the
    // writer's fallback shows.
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
    // The bullet as drawn is captured in place of the previous one, and endParagraph or a table
    // row uses it.
    case Kw::PnText:
    case Kw::ListText:
        if (!inText) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::Capture;
        m_capture.clear();
        break;
    // The list properties start fresh in this group. popGroup copies them to the outer paragraph
    // unless a \ls list is already set there.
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
        g.para.listStart = 0;
        break;
    // The suffix text is gathered in m_pnSuffix, and its first character becomes listSuffix when
    // the group closes.
    case Kw::PnTxtA:
        if (g.dest != Dest::PnProps) {
            skipCurrentGroup();
            break;
        }
        g.dest = Dest::PnSuffix;
        m_pnSuffix.clear();
        break;
    // Field instructions are dropped; the field's text comes from \fldrslt, which the default case
    // reads.
    case Kw::SkipDest:
    case Kw::FldInst:
        skipCurrentGroup();
        break;
    default: // \field, \fldrslt, \shppict: their text is the document's
        break;
    }
}

// Words are dispatched by destination, so the same word can mean different things: \ls in the
// override table numbers an override, while in text it picks a list.
void Reader::onTableWord(Kw id, int value, Group &g)
{
    switch (g.dest) {
    case Dest::FontTable:
        if (id == Kw::F) {
            // The previous entry's name is stored under its own number before the number changes.
            finishFontName();
            m_fontNumber = value;
            m_tables.fonts.entry(value);
        } else if (m_fontNumber != INT_MIN && id == Kw::FCharset) {
            FontEntry &font = m_tables.fonts.entry(m_fontNumber);
            font.charset = value;
            // \fcharset gives a code page from the charset, and a later \cpg overrides it, since
            // the last word read wins.
            font.codepage = codepageForCharset(value);
        } else if (m_fontNumber != INT_MIN && id == Kw::Cpg) {
            m_tables.fonts.entry(m_fontNumber).codepage = value;
        } else if (id == Kw::Pard && m_stack.size() > 1) {
            // A font table that was never closed: the document text has begun.
            finishFontName();
            g.dest = Dest::Normal;
        }
        // Any font-table word may change a font's code page, so the cached lookup is dropped.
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
        // Everything resets except the font, which returns to \deff's; after \deff2, \plain gives
        // font 2.
        c = CharProps();
        c.font = m_defaultFont;
        break;
    case Kw::F:
        // Inside the font table, \f names an entry and is handled by onTableWord.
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
    // Three background words share one field, and the last one read wins.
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
        // This also clears inTable and any list, so a table row or list must be restated after
        // \pard.
        p = ParaProps();
        break;
    case Kw::Ql:
        // Alignment is kept as a code: 0 left, 1 right, 2 centre, 3 justified.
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
        // Indents and spacing are stored as given, with no range check.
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
        // Inside the override table, \ls numbers the override and has already been handled by
        // onTableWord.
        if (g.dest != Dest::ListOverrideTable) {
            p.list = ListSource::Word;
            p.listNumber = value;
        }
        break;
    case Kw::Ilvl:
        // Levels are kept to 0 to 8.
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
        // \pnlvl counts from 1: \pnlvl1 gives level 0 and \pnlvl5 gives 4. Values of 1 or less
        // give 0, and the result is capped at 8.
        p.listLevel = value > 1 ? std::min(value - 1, 8) : 0;
        break;
    case Kw::PnStart:
        // A start below 1 becomes 1.
        p.listStart = std::max(1, value);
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

} // namespace rtf::detail
