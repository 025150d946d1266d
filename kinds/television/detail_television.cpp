// The detail window's television branch: the programme under the row cursor with its synopsis
// from the programme's page.

#include <QPlainTextEdit>

#include "app/dialogs/dialogs.h"
#include "app/main/detail_window.h"
#include "common/cp1250.h"
#include "common/drawing.h"
#include "common/wait_cursor.h"
#include "kinds/television/synopsis.h"
#include "kinds/television/television_kind.h"
#include "kinds/television/tv_logos.h"
#include "platform/desktop.h"
#include "platform/process.h"

namespace {

constexpr TColor kDarkBlue = 0xAA0000;
constexpr char kNoDetail[] = "Podrobné informace o pořadu nejsou k dispozici...";

} // namespace

void DrawTelevisionDetail(TForm_Detail& detail, int channel, const TTPorad_Separ& programme) {
    if (channel < 0 || channel >= static_cast<int>(TvChannels.size())) return;
    const std::string name(TvChannels[static_cast<std::size_t>(channel)].Nazev);
    Canvas& c = detail.canvas();
    const int w = c.Width();
    const int h = c.Height();

    DrawText(c, 30, 25, 0, std::string("Televize ") + name, haLeft, vaTop);
    c.pen = {kDarkBlue, 1, true};
    c.MoveTo(30, 70);
    c.LineTo(w - 30, 70);
    DrawChannelLogo(c, name);

    c.font.color = clBlack;
    c.font.size = 24;
    DrawText(c, 140, 80, 0, programme.Zacatek, haRight, vaTop);
    DrawText(c, 170, 80, 0, programme.Nazev, haLeft, vaTop);

    c.font.size = 10;
    const std::string noDetail = Utf8ToCp1250(kNoDetail);
    if (programme.Odkaz.empty()) {
        DrawText(c, 170, 130, 0, noDetail, haLeft, vaTop);
        return;
    }
    std::string synopsis;
    {
        WaitCursor hourglass;
        // The page is awaited within the download's time limits on a thread of its own; the
        // window shows its heading meanwhile, and Esc closes it at once.
        detail.Present();
        const TTPorad_Separ read = programme;
        if (!detail.RunWhileOpen(
                [&](const std::atomic<bool>& stop) { synopsis = ReadSynopsis(read, stop); }))
            return;
    }
    if (!synopsis.empty()) {
        detail.Memo_Detail->setGeometry(40, 130, w - 80, h - 160);
        detail.Memo_Detail->setPlainText(ToQString(synopsis));
        detail.Memo_Detail->show();
        return;
    }
    DrawText(c, 170, 130, 0, noDetail, haLeft, vaTop);
    detail.Present();
    // The programme's own page, when a web browser is there to show it.
    const DesktopCommand browser = AssociatedCommand("htm", Cp1250ToUtf8(programme.Odkaz));
    if (browser.program.empty() || !std::filesystem::is_regular_file(browser.program)) return;
    if (MessageBoxCZ("Chcete zobrazit webovou stránku pořadu ?"_cz, mtWarning, mbYes | mbNo, 0, 5,
                     mrNo) == mrYes)
        RunProgram(browser.program, browser.arguments, true);
}
