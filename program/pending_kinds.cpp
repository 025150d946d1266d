// The keys of the kind still to come: the sibling viewer of the leaflet kind.

#include "pending_kinds.h"

#include "cp1250.h"
#include "ini.h"
#include "keys.h"
#include "process.h"
#include "progress_bar.h"

void ViewerKeys::KeyDown(int key) {
    // The two sibling viewers: an overview on Left, the other view on Right.
    if (key == vkLeft || key == vkRight) {
        EnableCloseTimer(false);
        const char* parameter = key == vkLeft ? "vypis" : rightView_;
        RunProgram(ProgramFolder() / program_, {parameter}, true);
        Host().SetCloseInterval(SecondsToMilliseconds(Ini.Obecne.CasChyby));
        EnableCloseTimer(true);
        return;
    }
    EnableCloseTimer(false);
    Host().ListKeyDown(key);
    EnableCloseTimer(true);
}

std::vector<std::string> ViewerKeys::RestartArguments() const {
    return {std::to_string(Selection)};
}

void ViewerKeys::PlaceProgressBar(ProgressBar& bar, int canvasWidth) const {
    bar.Top = 30;
    bar.Left = canvasWidth - 200 - 30;
}
