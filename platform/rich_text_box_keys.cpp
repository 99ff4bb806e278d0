/*
 * Turns Qt key events into the desktop's key codes, shift states and typed characters for the
 * control's key events. keyCodeOf prefers the native code on Windows, then the keypad codes for
 * keys with the keypad modifier, and otherwise virtualKeyCode, which maps letters, digits and
 * F-keys by arithmetic and the rest through the table. keyAsciiOf and isAccessKey both treat Alt
 * without Ctrl as an access key, so a key that is an access key never also yields a character.
 */
#include "platform/rich_text_box_keys.h"

#include "platform/rich_text_box.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// Keys whose code is not their own character. Punctuation goes by the key of a US keyboard
// that carries it, shifted or not, as the desktop reports it.
constexpr std::array<std::pair<int, int>, 62> keyCodes = {{
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},       {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},        {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},        {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},         {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},     {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},  {Qt::Key_Asterisk, 56},   {Qt::Key_ParenLeft, 57},
    {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},        {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},    {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
}};

// The numeric keypad's own codes for the keys that it shares with the main keyboard.
int keypadCode(int qtKey)
{
    // Keypad digits count up from 96, so keypad 7 gives 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    // The decimal key gives 110 whether it types a period or a comma.
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        // A 0 here lets keyCodeOf fall back to the main keyboard's code, for example keypad Enter
        // to 13.
        return 0;
    }
}

} // namespace

int virtualKeyCode(int qtKey)
{
    // Qt's codes for A-Z and 0-9 are already the ASCII capitals and digits, which the desktop uses
    // unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 is 112, so F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // A shifted and an unshifted symbol on one key share a code, so Key_Colon and Key_Semicolon
    // both give 186.
    for (const auto &[key, code] : keyCodes) {
        if (key == qtKey)
            return code;
    }
    return 0;
}

int keyCodeOf(const QKeyEvent *event)
{
#ifdef Q_OS_WIN
    // There the desktop's own code comes with the event, right for every keyboard layout.
    if (event->nativeVirtualKey() != 0)
        return int(event->nativeVirtualKey());
#endif
    // This is checked before virtualKeyCode, which would otherwise give keypad digits the main
    // row's codes 48-57.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(event->key()))
            return code;
    }
    return virtualKeyCode(event->key());
}

int shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    // Meta adds nothing, and Ctrl+Shift gives ShiftMask | CtrlMask.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= RichTextBox::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= RichTextBox::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= RichTextBox::AltMask;
    return shift;
}

bool isAccessKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The printable test keeps Alt with a control key, such as Alt+Enter, from counting as an
    // access key.
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event->text().isEmpty()
        && event->text().front().isPrint();
}

int keyAsciiOf(const QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Ctrl and Alt together pass on, so a character typed with both keys is still returned from
    // the text.
    if (alt && !ctrl)
        return 0; // Alt with a key is a menu's access key, never a character
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter gives a line feed (10) rather than a carriage return.
        return ctrl ? 10 : 13;
    case Qt::Key_Backspace:
        return ctrl ? 127 : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ctrl ? 0 : 9;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if (ctrl && !alt)
        return event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z ? event->key() - Qt::Key_A + 1 : 0;
    // The text is counted in UCS-4, so a character outside the BMP is one value. Text of more than
    // one character, a control character or DEL gives 0.
    const QList<uint> chars = event->text().toUcs4();
    if (chars.size() != 1 || chars.first() < 0x20 || chars.first() == 0x7F)
        return 0;
    return int(chars.first());
}
