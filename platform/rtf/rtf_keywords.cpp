/*
 * Gives every control word the reader knows its kind, its id and its default or character, and
 * looks a name up at run time. The table is written in any order and sorted by name at compile
 * time, and a static_assert on the sorted copy stops the build when a name appears twice.
 * findKeyword builds a hash index over the sorted table on its first call and answers every later
 * lookup from it, returning pointers into that table.
 */
#include "platform/rtf/rtf_keywords.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace rtf {
namespace {

using K = KeywordKind;

// A flag's value is 0 because its parameter is ignored.
constexpr Keyword flag(std::string_view name, Kw id) { return {name, K::Flag, id, 0}; }
// A toggle's value of 1 is what the word means without a parameter: switched on.
constexpr Keyword toggle(std::string_view name, Kw id) { return {name, K::Toggle, id, 1}; }
// byDefault is the number used when the word comes without a parameter, so "\fs" alone reads as 24
// half points.
constexpr Keyword value(std::string_view name, Kw id, int byDefault = 0) { return {name, K::Value, id, byDefault}; }
// A destination's value is 0 because its group's text goes to the destination instead of taking a
// parameter.
constexpr Keyword dest(std::string_view name, Kw id) { return {name, K::Destination, id, 0}; }
// Every symbol shares the id Kw::Char and carries its character in value, so the reader needs no
// id per character.
constexpr Keyword symbol(std::string_view name, char16_t c) { return {name, K::Symbol, Kw::Char, c}; }

// Entries may come in any order and several names may share one id: "uldb", "ulth" and "ulw" all
// read as Kw::Ul, "sect" reads as a paragraph end, and "qd" as justified. Each name may appear
// only once.
constexpr Keyword kUnsorted[] = {
    flag("rtf", Kw::Rtf), flag("ansi", Kw::Ansi), flag("mac", Kw::Mac), flag("pc", Kw::Pc),
    flag("pca", Kw::Pca), value("ansicpg", Kw::AnsiCpg, 1252), value("deff", Kw::Deff),
    value("uc", Kw::Uc, 1), value("u", Kw::U), dest("upr", Kw::Upr), dest("ud", Kw::Ud),

    dest("fonttbl", Kw::FontTable), dest("colortbl", Kw::ColorTable),
    // Groups whose content never shows as text and is not needed.
    dest("stylesheet", Kw::SkipDest), dest("info", Kw::SkipDest), dest("revtbl", Kw::SkipDest),
    dest("rsidtbl", Kw::SkipDest), dest("filetbl", Kw::SkipDest), dest("pgdsctbl", Kw::SkipDest),
    dest("generator", Kw::SkipDest), dest("xmlnstbl", Kw::SkipDest), dest("latentstyles", Kw::SkipDest),
    dest("themedata", Kw::SkipDest), dest("colorschememapping", Kw::SkipDest),
    dest("datastore", Kw::SkipDest), dest("xe", Kw::SkipDest), dest("tc", Kw::SkipDest),
    dest("txe", Kw::SkipDest), dest("rxe", Kw::SkipDest), dest("nonshppict", Kw::SkipDest),
    dest("nonesttables", Kw::SkipDest), dest("pntxtb", Kw::SkipDest), dest("leveltext", Kw::SkipDest),
    dest("levelnumbers", Kw::SkipDest), dest("listname", Kw::SkipDest), dest("falt", Kw::SkipDest),
    dest("panose", Kw::SkipDest), dest("template", Kw::SkipDest), dest("ftnsep", Kw::SkipDest),
    dest("ftnsepc", Kw::SkipDest), dest("aftnsep", Kw::SkipDest), dest("aftnsepc", Kw::SkipDest),
    dest("ftncn", Kw::SkipDest), dest("aftncn", Kw::SkipDest), dest("author", Kw::SkipDest),
    dest("title", Kw::SkipDest), dest("subject", Kw::SkipDest), dest("operator", Kw::SkipDest),
    dest("keywords", Kw::SkipDest), dest("comment", Kw::SkipDest), dest("doccomm", Kw::SkipDest),
    dest("company", Kw::SkipDest), dest("category", Kw::SkipDest), dest("manager", Kw::SkipDest),
    dest("hlinkbase", Kw::SkipDest), dest("private", Kw::SkipDest), dest("objdata", Kw::SkipDest),
    dest("objclass", Kw::SkipDest), dest("objname", Kw::SkipDest), dest("fontemb", Kw::SkipDest),
    dest("fontfile", Kw::SkipDest), dest("blipuid", Kw::SkipDest), dest("picprop", Kw::SkipDest),
    dest("bkmkstart", Kw::SkipDest), dest("bkmkend", Kw::SkipDest), dest("atnid", Kw::SkipDest),
    dest("atnauthor", Kw::SkipDest), dest("atndate", Kw::SkipDest), dest("atnref", Kw::SkipDest),
    dest("shpinst", Kw::SkipDest), dest("shptxt", Kw::SkipDest), dest("userprops", Kw::SkipDest),
    dest("docvar", Kw::SkipDest), dest("pgptbl", Kw::SkipDest), dest("protusertbl", Kw::SkipDest),
    dest("mmathPr", Kw::SkipDest), dest("wgrffmtfilter", Kw::SkipDest), dest("fldtype", Kw::SkipDest), dest("datafield", Kw::SkipDest),
    dest("header", Kw::HeaderFooter), dest("headerl", Kw::HeaderFooter),
    dest("headerr", Kw::HeaderFooter), dest("headerf", Kw::HeaderFooter),
    dest("footer", Kw::HeaderFooter), dest("footerl", Kw::HeaderFooter),
    dest("footerr", Kw::HeaderFooter), dest("footerf", Kw::HeaderFooter),
    dest("footnote", Kw::Footnote), dest("annotation", Kw::Annotation), dest("pict", Kw::Pict),
    dest("object", Kw::Object), dest("result", Kw::Result), dest("field", Kw::Field),
    dest("fldinst", Kw::FldInst), dest("fldrslt", Kw::FldRslt), dest("pntext", Kw::PnText),
    dest("listtext", Kw::ListText), dest("pn", Kw::Pn), dest("pntxta", Kw::PnTxtA),
    dest("listtable", Kw::ListTable), dest("list", Kw::List), dest("listlevel", Kw::ListLevel),
    dest("listoverridetable", Kw::ListOverrideTable), dest("listoverride", Kw::ListOverride),
    dest("shp", Kw::Shape), dest("shprslt", Kw::ShapeResult), dest("shppict", Kw::Transparent),
    // Word keeps the end of a nested table row in here.
    dest("nesttableprops", Kw::Transparent),

    value("f", Kw::F), value("fcharset", Kw::FCharset), value("cpg", Kw::Cpg),
    value("red", Kw::Red), value("green", Kw::Green), value("blue", Kw::Blue),

    flag("plain", Kw::Plain), toggle("b", Kw::B), toggle("i", Kw::I), toggle("ul", Kw::Ul),
    toggle("uldb", Kw::Ul), toggle("ulth", Kw::Ul), toggle("ulw", Kw::Ul), flag("ulnone", Kw::UlNone),
    toggle("uld", Kw::UlDotted), toggle("ulthd", Kw::UlDotted), toggle("uldash", Kw::UlDash),
    toggle("ulthdash", Kw::UlDash), toggle("ulldash", Kw::UlDash), toggle("ulthldash", Kw::UlDash),
    toggle("uldashd", Kw::UlDashDot), toggle("ulthdashd", Kw::UlDashDot),
    toggle("uldashdd", Kw::UlDashDotDot), toggle("ulthdashdd", Kw::UlDashDotDot),
    toggle("ulwave", Kw::UlWave), toggle("ulhwave", Kw::UlWave), toggle("ululdbwave", Kw::UlWave),
    toggle("strike", Kw::Strike), toggle("striked", Kw::StrikeD), flag("super", Kw::Super),
    flag("sub", Kw::Sub), flag("nosupersub", Kw::NoSuperSub), value("up", Kw::Up, 6),
    value("dn", Kw::Dn, 6), value("fs", Kw::Fs, 24), value("cf", Kw::Cf), value("cb", Kw::Cb),
    value("highlight", Kw::Highlight), value("chcbpat", Kw::ChCbPat), toggle("v", Kw::Hidden),

    flag("pard", Kw::Pard), flag("ql", Kw::Ql), flag("qr", Kw::Qr), flag("qc", Kw::Qc),
    flag("qj", Kw::Qj), flag("qd", Kw::Qj), value("li", Kw::Li), value("lin", Kw::Li),
    value("ri", Kw::Ri), value("rin", Kw::Ri), value("fi", Kw::Fi), value("sb", Kw::Sb),
    value("sa", Kw::Sa), flag("intbl", Kw::InTbl), value("ls", Kw::Ls), value("ilvl", Kw::Ilvl),
    flag("pnlvlblt", Kw::PnLvlBlt), flag("pnlvlbody", Kw::PnLvlBody), flag("pnlvlcont", Kw::PnLvlCont),
    value("pnlvl", Kw::PnLvl), value("pnstart", Kw::PnStart, 1), flag("pndec", Kw::PnDec), flag("pnucltr", Kw::PnUcLtr),
    flag("pnlcltr", Kw::PnLcLtr), flag("pnucrm", Kw::PnUcRm), flag("pnlcrm", Kw::PnLcRm),
    value("listid", Kw::ListId), value("levelnfc", Kw::LevelNfc), value("levelnfcn", Kw::LevelNfc),

    flag("par", Kw::Par), flag("sect", Kw::Par), flag("cell", Kw::Cell), flag("nestcell", Kw::Cell),
    flag("row", Kw::Row), flag("nestrow", Kw::Row), flag("page", Kw::Page),

    flag("pngblip", Kw::PngBlip), flag("jpegblip", Kw::JpegBlip), value("wmetafile", Kw::WmfBlip),
    flag("emfblip", Kw::EmfBlip), flag("dibitmap", Kw::DibBlip), value("wbitmap", Kw::BmpBlip),
    flag("macpict", Kw::MacPict), value("pmmetafile", Kw::PmMetafile), value("picwgoal", Kw::PicwGoal), value("pichgoal", Kw::PichGoal),
    value("picscalex", Kw::PicScaleX, 100), value("picscaley", Kw::PicScaleY, 100),
    value("bin", Kw::Bin),

    symbol("tab", u'\t'), symbol("line", u'\u2028'), symbol("emdash", u'\u2014'),
    symbol("endash", u'\u2013'), symbol("bullet", u'\u2022'), symbol("lquote", u'\u2018'),
    symbol("rquote", u'\u2019'), symbol("ldblquote", u'\u201C'), symbol("rdblquote", u'\u201D'),
    symbol("emspace", u'\u2003'), symbol("enspace", u'\u2002'), symbol("qmspace", u'\u2005'),
    symbol("zwj", u'\u200D'), symbol("zwnj", u'\u200C'), symbol("zwbo", u'\u200B'),
    symbol("zwnbo", u'\u2060'), symbol("ltrmark", u'\u200E'), symbol("rtlmark", u'\u200F'),
};

// Copies the table and sorts it by name while compiling, so no sorting work is left for run time.
constexpr auto kKeywords = [] {
    // The array has exactly as many entries as kUnsorted, so nothing is dropped or padded.
    std::array<Keyword, std::size(kUnsorted)> sorted {};
    std::copy(std::begin(kUnsorted), std::end(kUnsorted), sorted.begin());
    std::sort(sorted.begin(), sorted.end(), [](const Keyword &a, const Keyword &b) { return a.name < b.name; });
    return sorted;
}();

// Only the sorted order makes this check work: equal names end up next to each other, so one pass
// comparing neighbours finds any duplicate, e.g. two "b" entries stop the build with the message
// below.
static_assert(std::adjacent_find(kKeywords.begin(), kKeywords.end(),
                  [](const Keyword &a, const Keyword &b) { return a.name == b.name; })
        == kKeywords.end(),
    "a control word is listed twice");

} // namespace

// The name must match exactly, case included: "B" is not "b". The result points into kKeywords,
// which lives for the whole program, so callers may keep it.
const Keyword *findKeyword(std::string_view name)
{
    // Looked up for every control word of a file: a hash beats a binary search here.
    static const std::unordered_map<std::string_view, const Keyword *> index = [] {
        std::unordered_map<std::string_view, const Keyword *> map;
        // Reserving twice the entry count keeps the buckets sparse and avoids rehashing while the
        // map is filled.
        map.reserve(kKeywords.size() * 2);
        // Each entry is inserted from kKeywords itself, not from a copy, so the stored pointers
        // stay valid.
        for (const Keyword &k : kKeywords)
            map.emplace(k.name, &k);
        return map;
    }();
    // A name missing from the table, such as an unknown or misspelled word, gives nullptr and the
    // reader ignores that word.
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

} // namespace rtf
