#pragma once

#include <cstdint>
#include <string_view>

namespace rtf {

// How a control word takes its parameter.
enum class KeywordKind : std::uint8_t {
    Flag, // the parameter, if any, is ignored
    Toggle, // no parameter or a non-zero one switches on, 0 switches off
    Value, // the parameter is a number, with a default when absent
    Destination, // starts a destination: the group's text goes somewhere else, or nowhere
    Symbol, // stands for one character
};

// Every control word the reader acts on. Anything else is ignored.
enum class Kw : std::uint16_t {
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Upr, Ud,
    // destinations
    FontTable, ColorTable, SkipDest, HeaderFooter, Footnote, Annotation, Pict, Object, Result,
    Field, FldInst, FldRslt, PnText, ListText, Pn, ListTable, List, ListLevel, ListOverrideTable,
    ListOverride, Shape, ShapeResult, Transparent,
    // font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // character format
    Plain, B, I, Ul, UlNone, UlDotted, UlDash, UlDashDot, UlDashDotDot, UlWave, Strike, StrikeD,
    Super, Sub, NoSuperSub, Up, Dn, Fs, Cf, Cb, Highlight, ChCbPat, Hidden,
    // paragraph format
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, InTbl, Ls, Ilvl,
    PnLvlBlt, PnLvlBody, PnLvlCont, PnLvl, PnStart, PnDec, PnUcLtr, PnLcLtr, PnUcRm, PnLcRm, PnTxtA,
    ListId, LevelNfc,
    // structure
    Par, Cell, Row, Page,
    // pictures
    PngBlip, JpegBlip, WmfBlip, EmfBlip, DibBlip, BmpBlip, MacPict, PmMetafile,
    PicwGoal, PichGoal, PicScaleX, PicScaleY, Bin,
    // characters
    Char,
};

struct Keyword
{
    std::string_view name;
    KeywordKind kind;
    Kw id;
    // Symbol: the character; Value: the default when the word has no parameter.
    int value;
};

// The keyword of a control word, or nullptr for one the reader does not know.
const Keyword *findKeyword(std::string_view name);

} // namespace rtf
