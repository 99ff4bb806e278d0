/*
 * Font, colour and list tables are filled while the header is read and looked up later while text
 * is built. Lookups of unknown entries give null, an empty value or a bullet style rather than
 * failing. A list style is found in two steps: the override number gives a list id, and that
 * list's level gives the style.
 */
#include "platform/rtf/rtf_tables.h"

#include <QTextListFormat>

#include <algorithm>

namespace rtf {
namespace {

// These are \levelnfc values: 1 and 2 are Roman numerals, 3 and 4 are letters, 23 is a bullet and
// 255 is no mark. Every other value shows as decimal.
int styleForNumbering(int nfc)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    case 255:
        return 0; // "no number": the paragraph is indented but carries no mark
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

const FontEntry *FontTable::find(int number) const
{
    const auto it = m_fonts.constFind(number);
    return it == m_fonts.cend() ? nullptr : &*it;
}

void ColorTable::endEntry()
{
    // Each component is clamped to 0–255. An entry with no component still takes its place, so
    // later indices keep matching \cf and \cb numbers.
    if (m_hasComponent)
        m_colors.emplace_back(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255), std::clamp(m_blue, 0, 255)));
    else
        m_colors.emplace_back();
    m_red = m_green = m_blue = 0;
    m_hasComponent = false;
}

std::optional<QColor> ColorTable::color(int index) const
{
    // Out-of-range indices, negative ones included, give no colour.
    if (index < 0 || index >= static_cast<int>(m_colors.size()))
        return std::nullopt;
    return m_colors[index];
}

void ListTable::beginLevel()
{
    // A level seen before any \list gets a list made for it.
    if (m_lists.empty())
        m_lists.emplace_back();
    m_lists.back().levelStyles.push_back(QTextListFormat::ListDecimal);
}

void ListTable::setListId(int id)
{
    if (!m_lists.empty())
        m_lists.back().id = id;
}

void ListTable::setLevelNumbering(int nfc)
{
    if (!m_lists.empty() && !m_lists.back().levelStyles.empty())
        m_lists.back().levelStyles.back() = styleForNumbering(nfc);
}

void ListTable::setOverrideNumber(int ls)
{
    // The list id seen last in this override is kept; a repeated number replaces the earlier one.
    m_overrides[ls] = m_overrideListId;
}

// For example, if \ls2 points to list id 7, level 1 gives list 7's second level style. Only the
// first list with that id is checked.
int ListTable::style(int ls, int level) const
{
    const auto override = m_overrides.find(ls);
    if (override != m_overrides.end()) {
        for (const List &list : m_lists) {
            if (list.id != override->second)
                continue;
            if (level >= 0 && level < static_cast<int>(list.levelStyles.size()))
                return list.levelStyles[level];
            break;
        }
    }
    // A list we know nothing of still shows as a list.
    return QTextListFormat::ListDisc;
}

} // namespace rtf
