#pragma once

#include <QTextList>

// Qt tells the layout that every paragraph of a list has changed whenever a paragraph joins or
// leaves it, so a list built paragraph by paragraph costs the square of its length: minutes for
// bullets over a large note. Bullets carry no numbers, so a long run of them is made of lists of
// at most this many paragraphs, which look, edit and save as one would.
inline constexpr int kBulletsPerList = 128;

// Whether a paragraph may join list rather than begin another of the same look. A numbered list
// always may: its numbers must go on.
inline bool hasRoomFor(const QTextList &list)
{
    switch (list.format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return list.count() < kBulletsPerList;
    default:
        return true;
    }
}
