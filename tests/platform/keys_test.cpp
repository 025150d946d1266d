// Qt key events turned into the virtual-key codes the handlers expect.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/keys.h"

namespace {

// Row digits map to 48–57 and keypad digits to 96–105, so the two stay apart, and Keypad Plus
// gives 107 while the plain Plus gives 0. Shift and Control do not change the code, as Key_5 with
// Shift and Key_Z with Control show.
TEST(Keys, VirtualKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13},   {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},   {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_PageDown, Qt::NoModifier, 34}, {Qt::Key_End, Qt::NoModifier, 35},
        {Qt::Key_Home, Qt::NoModifier, 36},     {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Up, Qt::NoModifier, 38},       {Qt::Key_Right, Qt::NoModifier, 39},
        {Qt::Key_Down, Qt::NoModifier, 40},     {Qt::Key_0, Qt::NoModifier, 48},
        {Qt::Key_5, Qt::ShiftModifier, 53},     {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_0, Qt::KeypadModifier, 96},    {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_9, Qt::KeypadModifier, 105},   {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::ControlModifier, 90},   {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F12, Qt::NoModifier, 123},     {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Plus, Qt::NoModifier, 0},      {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        // Built without a scan code, so the result here comes from the Qt key and the keypad
        // modifier alone.
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(VirtualKeyCode(event), c.code) << std::hex << c.qtKey;
    }
}

TEST(Keys, NumberRowIsTheDigitWhateverTheLayoutTypes) {
    // What the Czech layout types on the number row 1 … 9, 0 without Shift, and the row's XKB
    // keycodes 10 … 19.
    const int czechRow[] = {Qt::Key_Plus,   0x11A /* Ě */, 0x160 /* Š */,  0x10C /* Č */,
                            0x158 /* Ř */,  0x17D /* Ž */, Qt::Key_Yacute, Qt::Key_Aacute,
                            Qt::Key_Iacute, Qt::Key_Eacute};
    // For i = 0 … 9 the key is digit (i + 1) % 10 on scan code 10 + i. For example, i = 9 is
    // Key_Eacute on keycode 19, which must give digit 0.
    for (int i = 0; i < 10; ++i) {
        const quint32 scanCode = 10 + static_cast<quint32>(i);
        QKeyEvent event(QEvent::KeyPress, czechRow[i], Qt::NoModifier, scanCode, 0, 0);
        EXPECT_EQ(DigitKeyValue(VirtualKeyCode(event)), (i + 1) % 10) << scanCode;
    }
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        int code;
    };
    // The scan code decides only on the number row (10 … 19). Off that row the Qt key gives the
    // code, as with Q on 24 and the keypad keys.
    const Case cases[] = {
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, '1'}, // Shift is not examined
        {Qt::Key_5, Qt::NoModifier, 14, '5'},
        // The keypad keeps its own codes: its keys lie elsewhere (the 5 is keycode 84).
        {Qt::Key_5, Qt::KeypadModifier, 84, 101},
        {Qt::Key_Plus, Qt::KeypadModifier, 86, 107},
        {Qt::Key_Plus, Qt::NoModifier, 21, 0}, // the key beside the row
        {Qt::Key_Q, Qt::NoModifier, 24, 'Q'},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(VirtualKeyCode(event), c.code) << c.scanCode;
    }
}

// Row characters '0'…'9' and vkNumpad0…vkNumpad0 + 9 give 0 … 9. Anything else gives −1, including
// the values just outside each range.
TEST(Keys, DigitValues) {
    EXPECT_EQ(DigitKeyValue('5'), 5);
    EXPECT_EQ(DigitKeyValue(vkNumpad0 + 5), 5);
    EXPECT_EQ(DigitKeyValue(vkNumpad0), 0);
    EXPECT_EQ(DigitKeyValue('0' - 1), -1);
    EXPECT_EQ(DigitKeyValue(vkNumpad0 + 10), -1);
    EXPECT_EQ(DigitKeyValue(vkReturn), -1);
}

} // namespace
