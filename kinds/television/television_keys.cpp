// The television kind's keys: a digit shows that channel, Left and Right start the sibling viewer
// with its overview or its watched programmes; the list keys follow in the main window. Every key
// holds the close countdown and starts it again.

#include "kinds/television/television_kind.h"

#include "app/main/row_cursor.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "settings/ini.h"

void TelevisionKind::KeyDown(int key) {
    EnableCloseTimer(false);
    if (const int digit = DigitKeyValue(key); digit >= 0) {
        ShowTelevision(digit);
    } else if (key == vkLeft || key == vkRight) {
        RunProgram(ProgramFolder() / kTvViewerProgram, {key == vkLeft ? "vypis" : "vesmir"}, true);
        Host().SetCloseInterval(SecondsToMilliseconds(Ini.Obecne.CasChyby));
    } else {
        Host().ListKeyDown(key);
    }
    EnableCloseTimer(true);
}

const TTPorad_Separ* TelevisionKind::CurrentProgramme() const {
    const std::size_t row = static_cast<std::size_t>(RowCursor.CurrentIndex());
    if (row >= Rows.size() || Rows[row] >= Porady.size()) return nullptr;
    return &Porady[Rows[row]];
}

bool TelevisionKind::OpenDetail() {
    const TTPorad_Separ* programme = CurrentProgramme();
    if (!programme) return false;
    const int channel = Channel;
    const TTPorad_Separ shown = *programme;
    Host().OpenDetailWindow(
        [channel, shown](TForm_Detail& detail) { DrawTelevisionDetail(detail, channel, shown); });
    return true;
}
