#pragma once

#include <Qt>

class QKeyEvent;

namespace wf {

// Key codes and shift states in the convention the forms are written in: Windows
// virtual-key codes and a mask of 1 Shift, 2 Ctrl, 4 Alt.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
              Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46, Numpad0 = 96, Multiply = 106, Add = 107,
              Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116,
              F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123, NumLock = 144,
              Scroll = 145;
constexpr int key0 = 48;  // '0' .. '9' are 48 .. 57
constexpr int keyA = 65;  // 'A' .. 'Z' are 65 .. 90
} // namespace vk

constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;

// The virtual-key code of a Qt key event (0 when it has none).
int windowsKeyCode(const QKeyEvent* event);
int shiftState(Qt::KeyboardModifiers modifiers);
// The character code a key press types, in CP1252 (Enter 13, Escape 27, Backspace 8,
// Ctrl+letter 1 to 26), or 0 when the key types nothing.
int keyAscii(const QKeyEvent* event);

// Twips and screen pixels (15 twips a pixel on the designed screen).
constexpr int twipsToPixels(double twips) { return int(twips / 15.0 + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double pixelsToTwips(double pixels) { return pixels * 15.0; }

} // namespace wf
