// The main window's keys: a digit is spoken for every kind, then the kind's own keys act; the
// list keys move the row cursor for the kinds that pass them on.

#include "app/main/form1.h"

#include "app/main/row_cursor.h"
#include "platform/keys.h"

void TForm1::FormKeyDown(int key) {
    const int digit = DigitKeyValue(key);
    if (digit >= 0) {
        speech_.BeginPhrase();
        speech_.SayNumber(digit);
        speech_.EndPhrase();
    }
    RunKindHandler([key](DisplayKind& kind) { kind.KeyDown(key); });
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
        if (RowCursor.IsActive() && kind_ && kind_->OpenDetail()) UpdateMenuItems();
        break;
    default:
        break;
    }
}
