// tv_prohlizec vypis | vesmir
//
// The channel overview the television kind opens: "vypis" lists what runs now and next on the
// ten channels, "vesmir" every watched programme of today. Servery.ini and the settings come from
// the program folder; HLASOVNIK_FIXED_TIME fixes its clock as it fixes the program's.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "app/progress/core_windows.h"
#include "common/datetime.h"
#include "common/paths.h"
#include "common/servers.h"
#include "kinds/television/viewer/overview_window.h"
#include "platform/qpa_choice.h"
#include "settings/ini.h"

int main(int argc, char** argv) {
    ApplyQpaPlatformChoice();
    QApplication app(argc, argv);
    InstallCoreWindows();
    app.setApplicationName(QStringLiteral("tv_prohlizec"));

    const auto mode = ParseOverviewMode(argc > 1 ? argv[1] : "");
    if (!mode) {
        // Said on standard error too: a box on a platform without a screen would wait for ever.
        std::fputs("Spusťte program s parametrem vypis nebo vesmir.\n", stderr);
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            QMessageBox::critical(
                nullptr, QStringLiteral("Přehled televize"),
                QStringLiteral("Spusťte program s parametrem vypis nebo vesmir."));
        return 2;
    }
    // Started by the program, it keeps the program's clock (HLASOVNIK_FIXED_TIME).
    FixClockFromEnvironment();
    // Started from the demo, it reads the demo's settings and servers.
    FollowDemoProgramFolder();
    LoadServers(ProgramFolder());
    NactiIni(Ini);

    TvOverviewWindow window(*mode);
    window.show();
    window.StartLoading();
    return app.exec();
}
