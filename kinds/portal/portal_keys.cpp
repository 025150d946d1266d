// The portal's messages (0) and calendar (1) pages in the desktop's web browser.

#include "kinds/portal/portal_kind.h"

#include <filesystem>

#include "common/cp1250.h"
#include "common/servers.h"
#include "platform/desktop.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "settings/ini.h"

void PortalKind::KeyDown(int key) {
    EnableCloseTimer(false);
    if (const int digit = DigitKeyValue(key); digit == 0 || digit == 1) {
        const std::string page = Servers().Web.Portal + "/rezident/marela.php?sel=" +
                                 (digit == 0 ? "VZKAZY" : "KALEND%C1%D8");
        // The address is built as CP1250 text and is converted to UTF-8 for the desktop's htm
        // association.
        const DesktopCommand browser = AssociatedCommand("htm", Cp1250ToUtf8(page));
        // A browser is started only when the associated program exists as a regular file;
        // otherwise the key does nothing.
        if (!browser.program.empty() && std::filesystem::is_regular_file(browser.program)) {
            RunProgram(browser.program, browser.arguments, true);
            Host().SetCloseInterval(SecondsToMilliseconds(Ini.Obecne.CasChyby));
        }
    }
    EnableCloseTimer(true);
}
