// The fault matrix of the web kinds: each kind that reads the web is started in the real main
// window against a loopback server that misbehaves in one way (refused, silent, headers and then
// nothing, a body cut short, a trickle, garbage, 300 MB, a redirect loop, a redirect to a file, a
// gzip bomb, a charset that lies). Every row ends within its bound with the kind's Czech error
// (or its normal result where the page still reads), leaves the settings as they were and leaves
// no process behind. The two viewers (the channel overview and the leaflet overview) go through
// the same faults in their own windows. Peak memory of the large rows is measured in bench/ (not
// in a timed test).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTableWidget>

#include <dirent.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/leaflet/viewer/leaflet_window.h"
#include "kinds/television/viewer/overview_window.h"
#include "settings/ini.h"
#include "tests/support/fault_server.h"
#include "tests/support/leftovers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/form_fixture.h"

namespace {

namespace fs = std::filesystem;

// One web kind: its launch words and the Servery.ini that points every site it reads at `base`,
// waiting 1 s for a connection and 2 s for a download.
struct WebKind {
    const char* name;
    std::vector<std::string> launch;
    std::function<std::string(const std::string& base)> servers;
};

std::string WebSection(const std::string& keys) {
    return "[Web]\r\n" + keys + "CasPripojeni=1\r\nCasStahovani=2\r\n";
}

const std::vector<WebKind>& WebKinds() {
    static const std::vector<WebKind> kinds = {
        {"MHD",
         {"MHD"},
         [](const std::string& b) {
             return WebSection("Portal=" + b +
                               "\r\nPortalUzivatel=rezide\r\nPortalHeslo=mhd123\r\n");
         }},
        {"DOPRAVA",
         {"DOPRAVA"},
         [](const std::string& b) {
             return WebSection("Portal=" + b +
                               "\r\nPortalUzivatel=rezide\r\nPortalHeslo=mhd123\r\n");
         }},
        {"TELEVIZE",
         {"TELEVIZE", "1"},
         [](const std::string& b) {
             std::string keys;
             for (const char* key : {"CeskaTelevize", "PrimaZoom", "KinoSvet", "NationalGeographic",
                                     "Spektrum", "SpektrumHome"})
                 keys += std::string(key) + "=" + b + "\r\n";
             return WebSection(keys);
         }},
        {"ALBERT",
         {"ALBERT"},
         [](const std::string& b) {
             return WebSection("Letaky=" + b + "\r\nPorovnani=" + b + "\r\n");
         }},
    };
    return kinds;
}

const std::vector<WebFault> kFaults = {
    WebFault::Refused,  WebFault::Silent,       WebFault::HeadersThenSilence,
    WebFault::BodyCut,  WebFault::Trickle,      WebFault::Garbage,
    WebFault::Huge,     WebFault::RedirectLoop, WebFault::RedirectScheme,
    WebFault::GzipBomb, WebFault::LyingCharset,
};

struct Row {
    std::size_t kind;
    WebFault fault;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << WebKinds()[row.kind].name << " " << WebFaultName(row.fault);
}

class FaultMatrix : public ::testing::TestWithParam<Row> {};

TEST_P(FaultMatrix, EndsInTimeWithTheCzechErrorAndLeavesNothingBehind) {
    const WebKind& kind = WebKinds()[GetParam().kind];
    const WebFault fault = GetParam().fault;
    // The page that lies about its charset is a Windows-1250 text said to be UTF-8.
    FaultServer server(fault, fault == WebFault::LyingCharset
                                  ? std::string("<html><body>P\xF8\xEDli\x9A \x9Elu\x9Du\xE8k\xFD "
                                                "k\xF9\xF2</body></html>")
                                  : std::string());
    FormFixture f;
    std::ofstream(f.programFolder() / "Servery.ini") << kind.servers(server.base());
    // The settings as the window will find them, written beforehand so that any change shows.
    TIni ini;
    ini.Obecne.Asynchro = true;
    ASSERT_EQ(UlozIni(ini, f.programFolder()), 0);
    const auto settingsBefore = FolderFiles(f.programFolder());
    const auto childrenBefore = ChildProcesses();

    QElapsedTimer clock;
    clock.start();
    TForm1& form = f.Start(kind.launch);
    // Every download of the kind waits 2 s at most; a few of them one after another, and a busy
    // machine, stay well inside this bound.
    FormFixture::WaitFor([&form] { return !form.Speech().Items().empty(); }, 20000);
    EXPECT_LT(clock.elapsed(), 20000) << kind.name << " " << WebFaultName(fault);
    const std::vector<std::string> items = form.Speech().Items();
    ASSERT_FALSE(items.empty()) << "nothing said";
    const bool error = items.front() == "chyba.wav";
    // A page that still reads (the lying charset) may give the normal result; every other fault
    // is the kind's error.
    if (fault != WebFault::LyingCharset) {
        EXPECT_TRUE(error) << items.front();
    }
    f.SaveScreenshot(std::string("fault_") + kind.name + "_" + std::string(WebFaultName(fault)) +
                     ".png");

    for (const auto& [name, bytes] : settingsBefore)
        EXPECT_EQ(ReadBytes(f.programFolder() / name), bytes) << name << " was written";
    EXPECT_EQ(ChildProcesses(), childrenBefore) << "a process was left behind";
}

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    for (std::size_t k = 0; k < WebKinds().size(); ++k)
        for (const WebFault fault : kFaults) rows.push_back({k, fault});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(WebKinds, FaultMatrix, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(WebKinds()[info.param.kind].name) + "_" +
                                    std::string(WebFaultName(info.param.fault));
                         });

// The viewers: each site they read is the misbehaving server, with 1 s for a connection and 2 s
// for a download. They run in this process; every site that fails is a line of its own.
enum class Viewer { Television, Leaflet };

struct ViewerRow {
    Viewer viewer;
    WebFault fault;
};

std::string ViewerName(Viewer viewer) {
    return viewer == Viewer::Television ? "tv_prohlizec" : "letak_prohlizec";
}

void PrintTo(const ViewerRow& row, std::ostream* out) {
    *out << ViewerName(row.viewer) << " " << WebFaultName(row.fault);
}

class ViewerFaultMatrix : public ::testing::TestWithParam<ViewerRow> {
protected:
    void SetUp() override {
        SetClock(EncodeDate(2026, 12, 12) + EncodeTime(21, 30, 0));
        saved = Ini;
    }
    void TearDown() override {
        Ini = saved;
        SetClock(std::nullopt);
        SetServers(DefaultServers());
    }
    TIni saved;
};

// Processes the window's events until `done` or the time is up; true when done.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST_P(ViewerFaultMatrix, EndsInTimeWithEverySiteSaidToFail) {
    const Viewer viewer = GetParam().viewer;
    const WebFault fault = GetParam().fault;
    FaultServer server(fault, fault == WebFault::LyingCharset
                                  ? std::string("<html><body>P\xF8\xEDli\x9A \x9Elu\x9Du\xE8k\xFD "
                                                "k\xF9\xF2</body></html>")
                                  : std::string());
    TServery servers = DefaultServers();
    for (std::string* site :
         {&servers.Web.CeskaTelevize, &servers.Web.PrimaZoom, &servers.Web.KinoSvet,
          &servers.Web.NationalGeographic, &servers.Web.Spektrum, &servers.Web.SpektrumHome,
          &servers.Web.Letaky})
        *site = server.base();
    servers.Web.CasPripojeni = 1;
    servers.Web.CasStahovani = 2;
    SetServers(servers);
    const TIni iniBefore = Ini;
    const auto childrenBefore = ChildProcesses();

    QElapsedTimer clock;
    clock.start();
    if (viewer == Viewer::Television) {
        TvOverviewWindow window(TvOverviewMode::Vypis);
        window.show();
        window.StartLoading();
        auto* table = window.findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        // All channels are read at once; the shared Czech Television page once.
        ASSERT_TRUE(WaitUntil([table] { return table->rowCount() > 0; }, 30000));
        EXPECT_LT(clock.elapsed(), 30000);
        // No channel shows a programme: each is unavailable or without programmes.
        for (int row = 0; row < table->rowCount(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(table->item(row, 2)->text().isEmpty())
                << table->item(row, 3)->text().toStdString();
            const QString title = table->item(row, 3)->text();
            EXPECT_TRUE(title == QStringLiteral("nedostupné") ||
                        title == QStringLiteral("bez pořadů"))
                << title.toStdString();
        }
        window.grab().save(QString::fromStdString("fault_tv_prohlizec_" +
                                                  std::string(WebFaultName(fault)) + ".png"));
    } else {
        LeafletViewerWindow window(LeafletViewMode::Vypis);
        window.show();
        window.StartLoading();
        ASSERT_TRUE(WaitUntil([&window] { return window.IsLoaded(); }, 30000));
        EXPECT_LT(clock.elapsed(), 30000);
        auto* table = window.findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        // One line says what went wrong; no goods, no price.
        EXPECT_EQ(table->rowCount(), 1);
        for (int row = 0; row < table->rowCount(); ++row)
            EXPECT_TRUE(table->item(row, 2)->text().isEmpty());
        EXPECT_FALSE(window.statusBar()->currentMessage().isEmpty());
        window.grab().save(QString::fromStdString("fault_letak_prohlizec_" +
                                                  std::string(WebFaultName(fault)) + ".png"));
    }
    EXPECT_TRUE(Ini == iniBefore) << "the settings were changed";
    EXPECT_EQ(ChildProcesses(), childrenBefore) << "a process was left behind";
}

std::vector<ViewerRow> AllViewerRows() {
    std::vector<ViewerRow> rows;
    for (const Viewer viewer : {Viewer::Television, Viewer::Leaflet})
        for (const WebFault fault : kFaults)
            // A leaflet page without goods makes the viewer choose the store in the hidden
            // browser (its own tests); the lying charset is such a page.
            if (viewer == Viewer::Television || fault != WebFault::LyingCharset)
                rows.push_back({viewer, fault});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Viewers, ViewerFaultMatrix, ::testing::ValuesIn(AllViewerRows()),
                         [](const ::testing::TestParamInfo<ViewerRow>& info) {
                             return ViewerName(info.param.viewer) + "_" +
                                    std::string(WebFaultName(info.param.fault));
                         });

} // namespace
