#pragma once

#include <QString>

class RichTextBox;

// The word under the mouse at X, Y (twips from the control's corner), whether a link or not,
// possibly empty. Shows the link pointer (99) while the word is a link and the default pointer
// (0) otherwise; the pointer is only written when it changes. Nothing happens for the very first
// character of the notes.
QString GetHyperlink(RichTextBox &rch, float X, float Y);

// Twips to pixels as the lookup counts them: the twips rounded to the nearest whole number (a
// half to the even one), then divided by twipsPerPixel, dropping the remainder.
int twipsToPixels(float twips, int twipsPerPixel);
