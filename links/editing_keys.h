#pragma once

// What a key pressed in the editing area does beyond the control's own editing.
enum class Shortcut {
    None,
    Cut,
    Copy,
    Paste,
    Save,
    // Delete: the notes change, and the control still deletes.
    MarkChanged,
};

// The shortcut of a key code (the desktop's virtual key codes) with exactly this shift state
// (1 Shift, 2 Ctrl, 4 Alt, added): Ctrl+X, Ctrl+C, Ctrl+Insert, Ctrl+V, Shift+Insert, Ctrl+S,
// and Delete with any shift state. Ctrl+Shift+C, for one, is none.
Shortcut shortcutFor(int keyCode, int shift);
