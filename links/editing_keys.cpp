/*
 * Maps a key code and shift state to a shortcut by scanning a fixed table, then falling back to
 * the Delete check.
 */
#include "links/editing_keys.h"

namespace {

struct KeyRow
{
    int keyCode;
    int shift;
    Shortcut shortcut;
};

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kInsert = 45;
constexpr int kDelete = 46;

constexpr KeyRow kShortcuts[] = {
    { 'X', kCtrl, Shortcut::Cut },
    { 'C', kCtrl, Shortcut::Copy },
    { kInsert, kCtrl, Shortcut::Copy },
    { 'V', kCtrl, Shortcut::Paste },
    { kInsert, kShift, Shortcut::Paste },
    { 'S', kCtrl, Shortcut::Save },
};

} // namespace

Shortcut shortcutFor(int keyCode, int shift)
{
    for (const KeyRow &row : kShortcuts) {
        if (row.keyCode == keyCode && row.shift == shift)
            return row.shortcut;
    }
    // Reached only when no row matched; Delete counts with any shift state because no row names
    // it.
    return keyCode == kDelete ? Shortcut::MarkChanged : Shortcut::None;
}
