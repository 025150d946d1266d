// The keys of the kinds still to come: the sibling viewer of the leaflet kind, and the portal's
// pages in the web browser.

#include "pending_kinds.h"

#include "cp1250.h"
#include "desktop.h"
#include "ini.h"
#include "keys.h"
#include "process.h"
#include "progress_bar.h"
#include "servers.h"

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

void PortalKeys::KeyDown(int key) {
    // The portal's messages (0) and calendar (1) pages in the desktop's web browser.
    EnableCloseTimer(false);
    if (const int digit = DigitKeyValue(key); digit == 0 || digit == 1) {
        const std::string page = Servers().Web.Portal + "/rezident/marela.php?sel=" +
                                 (digit == 0 ? "VZKAZY" : "KALEND%C1%D8");
        const DesktopCommand browser = AssociatedCommand("htm", Cp1250ToUtf8(page));
        if (!browser.program.empty() && std::filesystem::is_regular_file(browser.program)) {
            RunProgram(browser.program, browser.arguments, true);
            Host().SetCloseInterval(SecondsToMilliseconds(Ini.Obecne.CasChyby));
        }
    }
    EnableCloseTimer(true);
}
