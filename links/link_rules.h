#pragma once

#include <QString>
#include <QStringView>

#include <array>

class QTextCharFormat;
class RichTextBox;

// A word that starts with one of these, exactly and in this case, is a link. The mouse, the
// typing rule and the click all test this one table.
inline constexpr std::array<QStringView, 8> linkPrefixes { u"http:", u"https:", u"palace:", u"irc:", u"ftp:",
    u"www.", u"mailto:", u"aim:" };

// The order in which the start-up pass colours the prefixes (its search ignores case).
inline constexpr std::array<QStringView, 8> startupLinkOrder { u"www.", u"http:", u"irc:", u"palace:",
    u"https:", u"ftp:", u"mailto:", u"aim:" };

// The longest prefix: reading this many characters of a word is enough to test it.
inline constexpr qsizetype longestLinkPrefix = 7;

// Links are blue (0x00BBGGRR) and underlined.
inline constexpr qint32 linkColor = 0x00FF0000;

// The word starts with one of the link prefixes.
bool isPrefixedLink(const QString &word);
// A prefixed link, or else a mail address: any word that contains "@".
bool isLink(const QString &word);

// Gives the selection of box the link colour and underline.
void formatSelectionAsLink(RichTextBox &box);
// The same colour and underline as a format to merge, for colouring through the document.
QTextCharFormat linkCharFormat();
