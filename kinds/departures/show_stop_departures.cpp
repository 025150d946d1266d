// The departures kind: the next departures from the user's stop in two columns, into town on the
// left and out of town on the right, and the next three into town spoken.

#include "kinds/departures/stop_departures_kind.h"

#include <vector>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/download.h"
#include "common/drawing.h"
#include "common/servers.h"
#include "kinds/departures/departure_pictograms.h"
#include "kinds/departures/departures_reader.h"
#include "kinds/departures/departures_speech.h"
#include "settings/ini.h"

namespace {

constexpr TColor kNavy = 0x800000;
constexpr TColor kBlue = 0xFF0000;
constexpr int kRowsPerColumn = 16;
constexpr int kFirstRowTop = 55;
constexpr int kRowHeight = 30;
// Departures this many minutes away or fewer are shown but not spoken.
constexpr int kSpokenAfterMinutes = 5;

void DrawDepartureRow(Canvas& c, const TTOdj_Separ& departure, int x0, int xm, int y) {
    c.font.style = fsBold;
    c.font.color = kBlue;
    DrawText(c, x0 + 80, y, 0, departure.Odjezd, haRight, vaTop);
    c.font.color = clBlack;
    DrawText(c, x0 + 120, y, 0, departure.Linka, haRight, vaTop);
    c.font.style = 0;
    DrawText(c, x0 + 150, y, 0, departure.Smer, haLeft, vaTop);
    c.Draw(xm - 80, y, VehiclePictogram(departure.Druh));
    if (departure.Bezbarier) c.Draw(xm - 40, y, BarrierFreePictogram());
}

// Draws one column of at most 16 rows; into town the departures more than five minutes away are
// offered to the speech slots, also the one whose row no longer fits the window.
void DrawColumn(Canvas& c, const std::vector<TTOdj_Separ>& departures, bool towardsCity, int x0,
                int xm, TDepartureSlots* slots) {
    const int height = c.Height();
    int drawn = 0;
    for (const TTOdj_Separ& departure : departures) {
        if (drawn >= kRowsPerColumn) break;
        if (IsTowardsCity(departure.Smer) != towardsCity) continue;
        if (slots && MinutesUntilDeparture(departure.Odjezd, Now()) > kSpokenAfterMinutes)
            OfferToSlots(*slots, departure);
        const int y = kFirstRowTop + kRowHeight * drawn;
        if (y > height - 30) break;
        DrawDepartureRow(c, departure, x0, xm, y);
        ++drawn;
    }
}

} // namespace

void StopDeparturesKind::ShowStopDepartures() {
    FitWindow(CompactScreen ? 1000 : 1200, 560);
    Canvas& c = canvas();
    const int w = c.Width();
    const int h = c.Height();

    FillCanvas(c, kKindBackground);
    DrawPanel(w / 4, h / 2, w / 2 - 40, h - 40);
    DrawPanel(3 * w / 4, h / 2, w / 2 - 40, h - 40);

    c.font.size = 18;
    c.font.style = fsBold;
    c.font.color = kNavy;
    DrawText(c, 30, 16, 0, "Směr do města"_cz, haLeft, vaTop);
    DrawText(c, w / 2 + 30, 16, 0, "Směr z města"_cz, haLeft, vaTop);
    c.pen = {kNavy, 1, true};
    c.MoveTo(20, 45);
    c.LineTo(w / 2 - 20, 45);
    c.MoveTo(w / 2 + 20, 45);
    c.LineTo(w - 20, 45);
    // The frame shows while the page downloads.
    Present();

    const TServeryWeb& web = Servers().Web;
    std::string page = DownloadTextWithLogin(DeparturesUrl(web.Portal, Ini.MHD.Zastavka),
                                             web.PortalUzivatel, web.PortalHeslo);
    TDepartureRows rows;
    std::vector<TTOdj_Separ> departures;
    int count = 0;
    if (!ReadDepartureTable(page, rows, departures, count)) {
        // Where to look when the portal or the stop was never set.
        const std::string_view settingsPage = PortalNotSet(web)          ? kServersPageTitle
                                              : Ini.MHD.Zastavka.empty() ? "MHD"
                                                                         : "";
        AnnounceError("Odjezdy MHD se nepodařilo načíst..."_cz, 0, settingsPage);
        return;
    }

    c.font.size = CompactScreen ? 12 : 16;
    c.font.style = fsBold;
    TDepartureSlots slots;
    DrawColumn(c, departures, true, 0, w / 2, &slots);
    DrawColumn(c, departures, false, w / 2, w, nullptr);

    SayDepartures(Speech(), slots);
}
