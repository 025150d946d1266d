#pragma once
// Key events as the virtual-key codes the handlers work with: Enter 13, Esc 27, PageUp 33,
// PageDown 34, End 35, Home 36, Left 37, Up 38, Right 39, Down 40, digits 48–57, letters 65–90,
// keypad digits 96–105, F1 112 … F24 135.

#include <Qt>
#include <QtGlobal>

class QKeyEvent;

enum : int {
    vkBack = 8,
    vkTab = 9,
    vkReturn = 13,
    vkShift = 16,
    vkControl = 17,
    vkMenu = 18,
    vkPause = 19,
    vkEscape = 27,
    vkSpace = 32,
    vkPrior = 33,
    vkNext = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkInsert = 45,
    vkDelete = 46,
    vkNumpad0 = 96,
    vkMultiply = 106,
    vkAdd = 107,
    vkSubtract = 109,
    vkDecimal = 110,
    vkDivide = 111,
    vkF1 = 112,
};

// The virtual-key code of a Qt key; 0 for a key without one. The keypad modifier turns digits
// and the keypad's operator keys into their keypad codes. A key of the main number row is its
// digit (48–57) whatever the layout puts on it and whatever the Shift state: the physical key is
// told by `scanCode`, the native scan code of the event (the XKB keycode on X11 and Wayland; 0
// when unknown).
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0);
int VirtualKeyCode(const QKeyEvent& event);

// The value 0–9 of a digit key (main row or keypad), or -1.
int DigitKeyValue(int virtualKey);
