// letak_prohlizec vypis | vyber
//
// The leaflet overview the leaflet kind opens: "vypis" lists the goods of every chapter of this
// week's leaflet with their prices and discounts, "vyber" only the watched goods. Servery.ini and
// the settings come from the program folder; HLASOVNIK_FIXED_TIME fixes its clock as it fixes
// the program's.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "app/progress/core_windows.h"
#include "common/datetime.h"
#include "common/download.h"
#include "common/paths.h"
#include "common/servers.h"
#include "kinds/leaflet/viewer/leaflet_window.h"
#include "platform/qpa_choice.h"
#include "settings/ini.h"

namespace {

// The working folder keeps the cookies that the downloads and the store-choosing browser share;
// it goes when the program ends.
class WorkFolder {
public:
    WorkFolder() {
        if (CreateWorkFolder(TempFolder(), "letak_prohlizec", true, "", folder_) != 0)
            folder_.clear();
        SetDownloadFolder(folder_);
    }
    ~WorkFolder() {
        SetDownloadFolder(std::filesystem::path());
        if (!folder_.empty()) DeleteFolderTree(folder_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

private:
    std::filesystem::path folder_;
};

} // namespace

int main(int argc, char** argv) {
    ApplyQpaPlatformChoice();
    QApplication app(argc, argv);
    InstallCoreWindows();
    app.setApplicationName(QStringLiteral("letak_prohlizec"));

    const auto mode = ParseLeafletViewMode(argc > 1 ? argv[1] : "");
    if (!mode) {
        // Said on standard error too: a box on a platform without a screen would wait for ever.
        std::fputs("Spusťte program s parametrem vypis nebo vyber.\n", stderr);
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("Leták Albert"),
                                  QStringLiteral("Spusťte program s parametrem vypis nebo vyber."));
        return 2;
    }
    // Started by the program, it keeps the program's clock (HLASOVNIK_FIXED_TIME).
    FixClockFromEnvironment();
    // Started from the demo, it reads the demo's settings and servers.
    FollowDemoProgramFolder();
    LoadServers(ProgramFolder());
    NactiIni(Ini);
    const WorkFolder workFolder;

    LeafletViewerWindow window(*mode);
    window.show();
    window.StartLoading();
    return app.exec();
}
