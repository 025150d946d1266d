// The main window's keys: a digit is spoken for every kind, then the kind's own keys act.

#include "form1.h"

#include "dialogs.h"
#include "keys.h"
#include "row_cursor.h"

void TForm1::FormKeyDown(int key) {
    const int digit = DigitKeyValue(key);
    if (digit >= 0) {
        speech_.BeginPhrase();
        speech_.SayNumber(digit);
        speech_.EndPhrase();
    }
    KindKeyDown(key);
}

void TForm1::MenuKeyDown(int key) {
    EnableCloseTimer(false);
    if (DigitKeyValue(key) >= 0) {
        ShowLaunchOverview();
    } else if (key == vkReturn) {
        KindText = std::string(KindKeywords[static_cast<std::size_t>(MenuIndex) + 1]);
        Restart();
    } else if (key == vkUp) {
        MenuIndex = MenuIndex == 0 ? 7 : MenuIndex - 1;
        ShowKindMenu();
    } else if (key == vkDown) {
        MenuIndex = MenuIndex == 7 ? 0 : MenuIndex + 1;
        ShowKindMenu();
    }
    if (!closed_) EnableCloseTimer(true);
}

void TForm1::ListKeyDown(int key) {
    switch (key) {
    case vkUp:
        RowCursor.Previous();
        break;
    case vkDown:
        RowCursor.Next();
        break;
    case vkHome:
    case vkPrior:
        RowCursor.First();
        break;
    case vkEnd:
    case vkNext:
        RowCursor.Last();
        break;
    case vkReturn:
        if (RowCursor.IsActive() && OpenDetail) {
            OpenDetail();
            UpdateMenuItems();
        }
        break;
    default:
        break;
    }
}
