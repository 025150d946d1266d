// The channel overview viewer's lists built from the ten channels fetched from loopback sites,
// one of them stalled, and its window on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>

#include <sstream>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/television/viewer/overview_window.h"
#include "kinds/television/viewer/tv_overview.h"
#include "settings/ini.h"
#include "tests/kinds/television/tv_fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace {

// The lines as UTF-8, one "channel|when|start|title" each.
std::string Lines(const std::vector<TvOverviewRow>& rows) {
    std::string out;
    for (const TvOverviewRow& r : rows)
        out += Cp1250ToUtf8(r.Stanice) + "|" + Cp1250ToUtf8(r.Kdy) + "|" + r.Zacatek + "|" +
               Cp1250ToUtf8(r.Nazev) + "\n";
    return out;
}

// The six sites on one loopback server; Spektrum Home accepts and never answers.
class TvOverview : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockAt(21, 30);
        // The five Czech Television channels share a slow page: one after the other they would
        // take 10 s.
        server.slowPage("/tv-program/", FixtureBytes("ct_program.html"),
                        std::chrono::milliseconds(2000));
        server.page("/prima/program", FixtureBytes("prima_zoom.html"));
        server.page("/kino/program", FixtureBytes("kino_svet.html"));
        server.page("/ng/cz/program/ngc", FixtureBytes("natgeo.html"));
        server.page("/spektrum/Program.aspx", FixtureBytes("spektrum.html"));
        server.stall("/home/Program.aspx");
        dir.write("Servery.ini", "[Web]\r\nCeskaTelevize=" + server.base() + "\r\nPrimaZoom=" +
                                     server.url("/prima") + "\r\nKinoSvet=" + server.url("/kino") +
                                     "\r\nNationalGeographic=" + server.url("/ng") +
                                     "\r\nSpektrum=" + server.url("/spektrum") +
                                     "\r\nSpektrumHome=" + server.url("/home") +
                                     "\r\nCasPripojeni=2\r\nCasStahovani=5\r\n");
        LoadServers(dir.path());
        saved = Ini;
    }
    void TearDown() override {
        Ini = saved;
        SetClock(std::nullopt);
        SetServers(DefaultServers());
    }

    TestHttpServer server;
    TempDir dir;
    TIni saved;
};

TEST_F(TvOverview, StalledSiteIsOneLineAndHoldsNoOtherChannel) {
    QElapsedTimer timer;
    timer.start();
    const TvSchedules schedules = LoadAllSchedules();
    // Ten downloads side by side: the stalled one ends with its own 5 s timeout, and the others
    // do not queue behind it or behind each other (in turn it would be 5 x 2 s + 5 s).
    EXPECT_LT(timer.elapsed(), 12000);
    for (std::size_t c = 0; c + 1 < schedules.size(); ++c)
        EXPECT_TRUE(schedules[c].has_value()) << c;
    EXPECT_FALSE(schedules.back().has_value());
    // The page the five Czech Television channels share is fetched once.
    int sharedPageRequests = 0;
    for (const TestHttpServer::Request& request : server.requests())
        if (request.target == "/tv-program/") ++sharedPageRequests;
    EXPECT_EQ(sharedPageRequests, 1);

    EXPECT_EQ(Lines(BuildOverview(TvOverviewMode::Vypis, schedules)),
              "ČT 1|teď|21:00|Vesmírná odysea\n"
              "ČT 1|potom|22:00|KriminálkaAnděl\n"
              "ČT 2|teď|21:20|Hubble\n"
              "ČT 2|potom|22:10|Planety\n"
              "ČT 24|teď|21:00|Události, komentáře\n"
              "ČT 24|potom|22:00|Hyde Park Civilizace\n"
              "ČT Sport|teď|21:15|Hokej: Kometa Brno – Sparta\n"
              "ČT Sport|potom|23:45|Sportovní noviny\n"
              "Déčko / Art|teď|20:20|Koncert\n"
              "Déčko / Art|potom|22:00|Baletní večer\n"
              "Prima ZOOM|teď|21:10|Tajemství vesmíru\n"
              "Prima ZOOM|potom|22:05|Záhady Egypta\n"
              "Kino Svět|teď|20:15|Kosmonaut\n"
              "Kino Svět|potom|22:10|Noc na Karlštejně\n"
              "National Geographic Chanel|teď|21:00|Hvězdná brána\n"
              "National Geographic Chanel|potom|22:45|Megastavby\n"
              "Spektrum|teď|21:00|Africká divočina\n"
              "Spektrum|potom|22:40|Zprávy ze zoo\n"
              "Spektrum Home|||nedostupné\n");
}

TEST_F(TvOverview, WatchedProgrammesInTimeOrder) {
    Ini.Televize.Vesmir = {Utf8ToCp1250("vesmír"), "Hubble"};
    // Spektrum's "Vesmír: černé díry" of 20:05 is over; Hubble on ČT 2 at 21:20 comes after Prima
    // ZOOM's 21:10 although its channel is listed first.
    EXPECT_EQ(Lines(BuildOverview(TvOverviewMode::Vesmir, LoadAllSchedules())),
              "ČT 1||21:00|Vesmírná odysea\n"
              "Prima ZOOM||21:10|Tajemství vesmíru\n"
              "ČT 2||21:20|Hubble\n"
              "Spektrum Home|||nedostupné\n");
}

TEST_F(TvOverview, WindowFillsItsTableFromTheSites) {
    TvOverviewWindow window(TvOverviewMode::Vypis);
    window.show();
    window.StartLoading();
    auto* table = window.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    QElapsedTimer timer;
    timer.start();
    while (table->rowCount() == 0 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GT(table->rowCount(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Přehled televize"));
    EXPECT_EQ(table->item(table->rowCount() - 1, 3)->text(), QStringLiteral("nedostupné"));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Kdy"));
    // The columns fill the window's width, also once it is made wider: the station and the
    // title widen with it, the start keeps its width.
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->length(), table->viewport()->width());
    const int station = header->sectionSize(0), start = header->sectionSize(2),
              title = header->sectionSize(3);
    window.resize(1300, 480);
    QCoreApplication::processEvents();
    EXPECT_GT(table->viewport()->width(), 1000);
    EXPECT_EQ(header->length(), table->viewport()->width());
    EXPECT_GT(header->sectionSize(0), station + 100);
    EXPECT_GT(header->sectionSize(3), title + 100);
    EXPECT_EQ(header->sectionSize(2), start);
    window.grab().save(QStringLiteral(HL_SCREENSHOT_DIR "/tv_prohlizec_vypis.png"));
}

// Pure list building: the watched programmes of all channels by start, where a channel's list
// passing midnight puts its morning after the evening of every channel.
TEST(TvOverviewList, WatchedOrderAcrossMidnight) {
    const TIni saved = Ini;
    Ini.Televize.Vesmir = {"Hubble"};
    const auto programme = [](std::string start, std::string title) {
        TTPorad_Separ p;
        p.Zacatek = std::move(start);
        p.Nazev = std::move(title);
        return p;
    };
    TvSchedules schedules;
    for (auto& s : schedules) s.emplace();
    schedules[0] = {programme("23:30", "Hubble I"), programme("00:40", "Hubble III"),
                    programme("01:00", "Zpravy")};
    schedules[5] = {programme("22:00", "Film"), programme("23:50", "Hubble II")};
    schedules[8].reset();
    EXPECT_EQ(Lines(BuildOverview(TvOverviewMode::Vesmir, schedules)),
              "ČT 1||23:30|Hubble I\n"
              "Prima ZOOM||23:50|Hubble II\n"
              "ČT 1||00:40|Hubble III\n"
              "Spektrum|||nedostupné\n");
    SetClockAt(23, 45);
    const std::string overview = "ČT 1|teď|23:30|Hubble I\nČT 1|potom|00:40|Hubble III\n"
                                 "ČT 2|||bez pořadů\n";
    EXPECT_EQ(Lines(BuildOverview(TvOverviewMode::Vypis, schedules)).substr(0, overview.size()),
              overview);
    SetClock(std::nullopt);
    Ini = saved;
}

// "teď" is the programme that has begun and whose next has not; before the first start a channel
// has only what comes next.
TEST(TvOverviewList, NowIsWhatHasBegunAndNotYetEnded) {
    const auto programme = [](std::string start, const std::string& title, int length = 0) {
        TTPorad_Separ p;
        p.Zacatek = std::move(start);
        p.Nazev = Utf8ToCp1250(title);
        p.Delka = length;
        return p;
    };
    struct Case {
        int hour, minute;
        std::vector<TTPorad_Separ> ct1, kino;
        std::string lines; // of the two channels
    };
    const std::vector<TTPorad_Separ> evening = {programme("20:15", "Hvězdy"),
                                                programme("21:50", "Zprávy")};
    const std::vector<TTPorad_Separ> films = {programme("18:30", "Pelíšky"),
                                              programme("20:15", "Kolja")};
    const Case cases[] = {
        {5, 40, evening, films, "ČT 1|potom|20:15|Hvězdy\nKino Svět|potom|18:30|Pelíšky\n"},
        {18, 30, evening, films,
         "ČT 1|potom|20:15|Hvězdy\nKino Svět|teď|18:30|Pelíšky\n"
         "Kino Svět|potom|20:15|Kolja\n"},
        {20, 14, evening, films,
         "ČT 1|potom|20:15|Hvězdy\nKino Svět|teď|18:30|Pelíšky\n"
         "Kino Svět|potom|20:15|Kolja\n"},
        {20, 15, evening, films,
         "ČT 1|teď|20:15|Hvězdy\nČT 1|potom|21:50|Zprávy\n"
         "Kino Svět|teď|20:15|Kolja\n"},
        // Past midnight the list goes on into the next day.
        {23,
         45,
         {programme("22:00", "Film"), programme("23:30", "Noc"), programme("00:40", "Ráno")},
         {programme("23:50", "Horor"), programme("01:30", "Konec")},
         "ČT 1|teď|23:30|Noc\nČT 1|potom|00:40|Ráno\nKino Svět|potom|23:50|Horor\n"},
        // The last programme runs for its length, or on when it has none.
        {23,
         0,
         {programme("21:00", "A", 90), programme("22:30", "B", 60)},
         {programme("21:00", "C", 90), programme("22:30", "D", 20)},
         "ČT 1|teď|22:30|B\nKino Svět|||bez pořadů\n"},
        // A start that cannot be read opens no new day and never runs: 09:30 is over at 21:10,
        // and the unreadable one is neither now nor next.
        {21,
         10,
         {programme("09:30", "Ráno"), programme("", "Beze času"), programme("21:00", "Večer"),
          programme("22:30", "Noc")},
         {programme("", "Beze času"), programme("23:00", "Film")},
         "ČT 1|teď|21:00|Večer\nČT 1|potom|22:30|Noc\nKino Svět|potom|23:00|Film\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        SetClockAt(c.hour, c.minute);
        TvSchedules schedules;
        schedules[0] = c.ct1;
        schedules[6] = c.kino;
        std::string lines;
        std::istringstream all(Lines(BuildOverview(TvOverviewMode::Vypis, schedules)));
        for (std::string line; std::getline(all, line);)
            if (line.find("nedostupné") == std::string::npos) lines += line + "\n";
        EXPECT_EQ(lines, c.lines);
    }
    SetClock(std::nullopt);
}

} // namespace
