#pragma once

#include <QtCore/qnamespace.h>

class QKeyEvent;

// The desktop's view of keys, for the control's KeyDown, KeyPress and KeyUp events.

// The virtual key code of the key, numeric keypad keys included; 0 when it has none.
int keyCodeOf(const QKeyEvent *event);
// The shift state: 1 Shift, 2 Ctrl, 4 Alt.
int shiftStateOf(Qt::KeyboardModifiers modifiers);
// The character the key types as the desktop reports it (Enter 13, Backspace 8, Tab 9, Esc 27,
// Ctrl+letter 1-26, otherwise the character itself); 0 when the key types nothing.
int keyAsciiOf(const QKeyEvent *event);
// Alt (without Ctrl) with a key that would type a character: a menu's access key, which types
// nothing even when no menu has it.
bool isAccessKey(const QKeyEvent *event);
