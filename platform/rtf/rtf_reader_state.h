#pragma once

// The reader's own state, shared by its source files; nothing outside the reader uses it.

#include "platform/rtf/rtf_builder.h"
#include "platform/rtf/rtf_codepages.h"
#include "platform/rtf/rtf_keywords.h"
#include "platform/rtf/rtf_picture.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_tables.h"
#include "platform/rtf/rtf_tokenizer.h"

#include <QByteArray>
#include <QString>

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rtf::detail {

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

// Reads one document: tokens in, groups on an explicit stack (never recursion), text and
// formats out to the builder.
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
    void onRawText(std::string_view text);
    void onFontTableText(std::string_view bytes);
    void decodeFontName();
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
    QByteArray m_fontName; // bytes of the font name not decoded yet
    QString m_fontNameText; // the font name decoded so far, with its \uN characters
    int m_fontNumber = INT_MIN; // the font table entry being read
    int m_cachedFont = INT_MIN;
    int m_cachedCodepage = 0;
    int m_ansiCodepage = 0; // \ansicpg
    int m_charsetCodepage = kAnsiCodepage; // \ansi \mac \pc \pca
    int m_defaultFont = -1;
    int m_skip = 0; // fallback characters after \u still to skip
    int m_pendingCells = 0; // cells ended whose tab is not written yet: the last one gets none
    char16_t m_highSurrogate = 0;
    Picture m_picture;
    qint64 m_pictureBudget;
    bool m_malformed = false;
};

} // namespace rtf::detail
