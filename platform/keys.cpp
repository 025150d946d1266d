#include "platform/keys.h"

#include <QKeyEvent>

namespace {

// The digit of a key of the main number row by its place on the keyboard: X11 and Wayland report
// the XKB keycode (the evdev code + 8), and the row's keys 1 … 9, 0 are 10 … 19 on every PC
// keyboard, whatever the layout types on them. -1 for any other key.
int NumberRowDigit(quint32 scanCode) {
    if (scanCode < 10 || scanCode > 19) return -1;
    return scanCode == 19 ? 0 : static_cast<int>(scanCode) - 9;
}

} // namespace

int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? vkNumpad0 + (qtKey - Qt::Key_0) : qtKey;
    // Layouts such as the Czech one type letters or signs on the number row ("+ ě š č ř ž ý á í
    // é"); the key is still the digit.
    if (const int digit = NumberRowDigit(scanCode); digit >= 0 && !keypad) return '0' + digit;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vkF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vkReturn;
    case Qt::Key_Shift:
        return vkShift;
    case Qt::Key_Control:
        return vkControl;
    case Qt::Key_Alt:
        return vkMenu;
    case Qt::Key_Pause:
        return vkPause;
    case Qt::Key_Escape:
        return vkEscape;
    case Qt::Key_Space:
        return vkSpace;
    case Qt::Key_PageUp:
        return vkPrior;
    case Qt::Key_PageDown:
        return vkNext;
    case Qt::Key_End:
        return vkEnd;
    case Qt::Key_Home:
        return vkHome;
    case Qt::Key_Left:
        return vkLeft;
    case Qt::Key_Up:
        return vkUp;
    case Qt::Key_Right:
        return vkRight;
    case Qt::Key_Down:
        return vkDown;
    case Qt::Key_Insert:
        return vkInsert;
    case Qt::Key_Delete:
        return vkDelete;
    case Qt::Key_Asterisk:
        return keypad ? vkMultiply : 0;
    case Qt::Key_Plus:
        return keypad ? vkAdd : 0;
    case Qt::Key_Minus:
        return keypad ? vkSubtract : 0;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return keypad ? vkDecimal : 0;
    case Qt::Key_Slash:
        return keypad ? vkDivide : 0;
    default:
        return 0;
    }
}

int VirtualKeyCode(const QKeyEvent& event) {
    return VirtualKeyCode(event.key(), event.modifiers(), event.nativeScanCode());
}

int DigitKeyValue(int virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey - '0';
    if (virtualKey >= vkNumpad0 && virtualKey <= vkNumpad0 + 9) return virtualKey - vkNumpad0;
    return -1;
}
