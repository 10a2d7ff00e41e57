/*
 * Turns a Qt key event into the Windows numbers that key handlers work with. windowsKeyCode names
 * the key pressed, so it folds shifted characters back to their key first; keyAscii gives the
 * character typed, so it reads the event's text instead. shiftState supplies the modifiers that go
 * with either number. Nothing is kept between calls, and 0 means that the event has no code.
 */
#include "platform/ui/keys.h"

#include "platform/cp1252.h"

#include <QKeyEvent>

namespace wf {

namespace {

// Shifted characters of the US layout, back to the key that types them.
int unshiftedKey(int qtKey)
{
    // Qt reports Shift+1 as Key_Exclam, which has no virtual-key code of its own; '1' is 49, the
    // same value as Qt::Key_1. Keys not listed come back unchanged.
    switch (qtKey) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_Plus: return Qt::Key_Equal;
    case Qt::Key_Colon: return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl: return Qt::Key_Apostrophe;
    case Qt::Key_Less: return Qt::Key_Comma;
    case Qt::Key_Greater: return Qt::Key_Period;
    case Qt::Key_Question: return Qt::Key_Slash;
    case Qt::Key_AsciiTilde: return Qt::Key_QuoteLeft;
    case Qt::Key_BraceLeft: return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight: return Qt::Key_BracketRight;
    case Qt::Key_Bar: return Qt::Key_Backslash;
    default: return qtKey;
    }
}

} // namespace

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Ctrl+Shift gives 3; the keypad and Meta modifiers are left out.
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        state |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        state |= AltMask;
    return state;
}

int windowsKeyCode(const QKeyEvent* event)
{
    const int key = unshiftedKey(event->key());
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Both sets number the function keys in a row, so F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    // Qt's digits already equal the virtual-key codes 48 to 57; on the keypad 7 becomes 96 + 7 =
    // 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? vk::Numpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives from Qt as Backtab; handlers get Tab and tell the two apart by the Shift
    // mask.
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_CapsLock: return vk::Capital;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_NumLock: return vk::NumLock;
    case Qt::Key_ScrollLock: return vk::Scroll;
    // Punctuation goes by its key on the US layout: ':' was folded to ';' above, so both give 186.
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return keypad ? 0 : 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return keypad ? vk::Subtract : 189;
    case Qt::Key_Period: return keypad ? vk::Decimal : 190;
    case Qt::Key_Slash: return keypad ? vk::Divide : 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: break;
    }
    if (keypad && event->key() == Qt::Key_Asterisk)
        return vk::Multiply;
    if (keypad && event->key() == Qt::Key_Plus)
        return vk::Add;
    return 0;
}

int keyAscii(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Tested before all else, so Ctrl+Alt+A gives 0 and not 1.
    if (mods & Qt::AltModifier)
        return 0;
    // Stands before the Ctrl test, so that Ctrl+Enter still gives 13.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    // Ctrl+C gives 3, with or without Shift; Ctrl with another key types nothing.
    if (mods & Qt::ControlModifier) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return event->key() - Qt::Key_A + 1;
        return 0;
    }
    // The text has the layout and Shift applied, so 'a' gives 97 and 'A' 65. Empty text and
    // characters beyond one UTF-16 unit give 0.
    const QString text = event->text();
    if (text.size() != 1)
        return 0;
    const QChar ch = text.at(0);
    // Tab, code 9, ends here as a key that types nothing.
    if (ch.unicode() < 32 || ch.unicode() == 127)
        return 0;
    const char16_t u = ch.unicode();
    // U+00E9 returns 233 directly; the euro sign, U+20AC, goes on to cp1252Byte.
    if (u < 256)
        return u;
    // Characters of the upper CP1252 range keep their CP1252 code.
    return cp1252Byte(ch);
}

} // namespace wf
