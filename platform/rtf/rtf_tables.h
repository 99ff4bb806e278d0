#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace rtf {

struct FontEntry
{
    QString family;
    int charset = -1;
    int codepage = 0; // 0: the document's code page
};

// \fonttbl: font numbers to faces and code pages.
class FontTable
{
public:
    FontEntry &entry(int number) { return m_fonts[number]; }
    const FontEntry *find(int number) const;

private:
    QHash<int, FontEntry> m_fonts;
};

// \colortbl: colour numbers to colours; an entry without components is "automatic".
class ColorTable
{
public:
    void setRed(int v) { m_red = v, m_hasComponent = true; }
    void setGreen(int v) { m_green = v, m_hasComponent = true; }
    void setBlue(int v) { m_blue = v, m_hasComponent = true; }
    void endEntry();
    std::optional<QColor> color(int index) const;

private:
    std::vector<std::optional<QColor>> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_hasComponent = false;
};

// Word's \listtable and \listoverridetable: which numbering each \ls and level shows.
class ListTable
{
public:
    void beginList() { m_lists.emplace_back(); }
    void beginLevel();
    void setListId(int id);
    void setLevelNumbering(int nfc);
    void beginOverride() { m_overrideListId = 0; }
    void setOverrideListId(int id) { m_overrideListId = id; }
    void setOverrideNumber(int ls);

    // The QTextListFormat::Style for a paragraph with \ls and \ilvl, or 0 for none at all.
    int style(int ls, int level) const;

private:
    struct List
    {
        int id = 0;
        std::vector<int> levelStyles;
    };
    std::vector<List> m_lists;
    std::map<int, int> m_overrides; // \ls to \listid
    int m_overrideListId = 0;
};

struct DocTables
{
    FontTable fonts;
    ColorTable colors;
    ListTable lists;
};

} // namespace rtf
