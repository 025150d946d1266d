// The one place where the display kinds meet the main window: the handler the first activation
// runs, and the keys of each kind. A kind joins by adding its handler call to RunKindHandler and
// its key branch to KindKeyDown; a kind without an entry shows nothing and closes after its time.

#include "form1.h"

#include "cp1250.h"
#include "czech_dates.h"
#include "desktop.h"
#include "ini.h"
#include "keys.h"
#include "process.h"
#include "servers.h"

namespace {

// The sibling viewer programs in the program folder.
constexpr char kTelevisionViewer[] = "tv_prohlizec";
constexpr char kLeafletViewer[] = "letak_prohlizec";

} // namespace

void TForm1::RunKindHandler() {
    switch (Kind) {
    case ikNone:
        ShowKindMenu();
        break;
    case ikHodiny:
        ShowClock();
        break;
    case ikText:
        ShowText();
        break;
    case ikMHD:
        ShowStopDepartures();
        break;
    // ikTeplota: ShowTemperature();
    case ikDoprava:
        ShowJourneys(DateToSqlText(Today()), TimeText8(Now()), 1,
                     static_cast<std::uint8_t>(ArgumentNumber(ArgumentText)));
        break;
    // ikTelevize: ShowTelevision(ArgumentNumber(ArgumentText)); ikMarela: ShowPortal();
    // ikAlbert: leaflet preparation, then ShowLeaflet(ArgumentNumber(ArgumentText));
    // ikDomUcto: ShowAccounts() — each joins here with its module.
    default:
        break;
    }
}

void TForm1::KindKeyDown(int key) {
    switch (Kind) {
    case ikNone:
        MenuKeyDown(key);
        break;
    case ikTelevize:
    case ikAlbert:
        // The two sibling viewers: an overview on Left, the other view on Right.
        if (key == vkLeft || key == vkRight) {
            EnableCloseTimer(false);
            const char* program = Kind == ikTelevize ? kTelevisionViewer : kLeafletViewer;
            const char* parameter =
                key == vkLeft ? "vypis" : (Kind == ikTelevize ? "vesmir" : "vyber");
            RunProgram(ProgramFolder() / program, {parameter}, true);
            closeInterval_ = SecondsToMilliseconds(Ini.Obecne.CasChyby);
            EnableCloseTimer(true);
            return;
        }
        EnableCloseTimer(false);
        ListKeyDown(key);
        EnableCloseTimer(true);
        break;
    case ikDoprava:
        EnableCloseTimer(false);
        JourneyKeyDown(key);
        ListKeyDown(key);
        EnableCloseTimer(true);
        break;
    case ikMarela:
        // The portal's messages (0) and calendar (1) pages in the desktop's web browser.
        EnableCloseTimer(false);
        if (const int digit = DigitKeyValue(key); digit == 0 || digit == 1) {
            const std::filesystem::path browser = FindAssociatedProgram("htm");
            if (!browser.empty() && std::filesystem::is_regular_file(browser)) {
                const std::string page = Servers().Web.Portal + "/rezident/marela.php?sel=" +
                                         (digit == 0 ? "VZKAZY" : "KALEND%C1%D8");
                RunProgram(browser, {Cp1250ToUtf8(page)}, true);
                closeInterval_ = SecondsToMilliseconds(Ini.Obecne.CasChyby);
            }
        }
        EnableCloseTimer(true);
        break;
    default:
        break;
    }
}
