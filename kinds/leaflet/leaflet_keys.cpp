// The leaflet kind's keys: a digit shows the chapter of that key, Left and Right start the
// sibling leaflet viewer with its overview or its watched goods; the list keys follow in the main
// window. Every key holds the close countdown and starts it again.

#include "kinds/leaflet/leaflet_kind.h"

#include "app/main/row_cursor.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "settings/ini.h"

void LeafletKind::KeyDown(int key) {
    EnableCloseTimer(false);
    if (const int digit = DigitKeyValue(key); digit >= 0) {
        // A key without a chapter only speaks its digit.
        const std::int32_t chapter = Albert().Klavesy[static_cast<std::size_t>(digit)];
        if (chapter >= 0) ShowLeaflet(static_cast<std::uint8_t>(chapter));
    } else if (key == vkLeft || key == vkRight) {
        RunProgram(ProgramFolder() / kLeafletViewerProgram, {key == vkLeft ? "vypis" : "vyber"},
                   true);
        Host().SetCloseInterval(SecondsToMilliseconds(Ini.Obecne.CasChyby));
    } else {
        Host().ListKeyDown(key);
    }
    EnableCloseTimer(true);
}

bool LeafletKind::OpenDetail() {
    const TZbozi& goods = Albert().Zbozi;
    const std::size_t row = static_cast<std::size_t>(RowCursor.CurrentIndex());
    if (!RowCursor.IsActive() || row >= goods.size()) return false;
    const TTZbozi shown = goods[row];
    Host().OpenDetailWindow([shown](TForm_Detail& detail) { DrawLeafletDetail(detail, shown); });
    return true;
}
