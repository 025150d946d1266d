// The leaflet viewer: its lists read from a loopback leaflet site (every chapter's goods, the
// watched ones, a chapter that fails, a dead site), its window on the offscreen platform, and the
// program's word check.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QStatusBar>
#include <QTableWidget>

#include <filesystem>
#include <map>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/leaflet/viewer/leaflet_overview.h"
#include "kinds/leaflet/viewer/leaflet_window.h"
#include "settings/ini.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace {

// The lines as UTF-8, "chapter|goods|price|before|discount|description" and a mark for a watched
// product (*) or an error line (!), one a line.
std::string Lines(const std::vector<TLeafletRow>& rows) {
    std::string out;
    for (const TLeafletRow& r : rows)
        out += Cp1250ToUtf8(r.Kapitola) + "|" + Cp1250ToUtf8(r.Zbozi) + "|" + Cp1250ToUtf8(r.Cena) +
               "|" + Cp1250ToUtf8(r.CenaPred) + "|" + Cp1250ToUtf8(r.Sleva) + "|" +
               Cp1250ToUtf8(r.Popis) + (r.Hlidane ? "*" : "") + (r.Chyba ? "!" : "") + "\n";
    return out;
}

const std::vector<std::string> kChapters = {"Ovoce a zelenina", "Mléčné výrobky", "Drogerie",
                                            "Pečivo"};

// Serves this week's leaflet (Saturday 12 December 2026: week 50) on a loopback server: two
// chapters of goods, the second with a block that cannot be read, a chapter page without its
// heading, and a chapter that is not there at all.
class LeafletViewer : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(EncodeDate(2026, 12, 12) + EncodeTime(10, 0, 0));
        saved = Ini;
        Ini.Albert.Market = 0;
        Ini.Albert.Hlidat = {Utf8ToCp1250("jogurt")};
        TServery servers = DefaultServers();
        servers.Web.Letaky = server.base();
        servers.Web.CasPripojeni = 2;
        servers.Web.CasStahovani = 2;
        SetServers(servers);

        const std::string validity = "Platnost od 9. 12. do 15. 12.";
        chapter(0, LeafletChapterPage(
                       kChapters, validity,
                       {TFixtureProduct("Banány", "Balení 500 g", "29", "39,90"),
                        TFixtureProduct("Jablka Gala", "Balení 1 kg • Polsko", "19,90", "")}));
        chapter(1,
                LeafletChapterPage(kChapters, validity,
                                   {TFixtureProduct("Máslo", "Balení 250 g", "39,90", "59,90"),
                                    TFixtureProduct("Jogurt bílý", "Balení 150 g", "9,90", "16,50"),
                                    TFixtureProduct("Smetana", "Balení 200 ml", "", "")}));
        chapter(2, "<html><body>" + LeafletContents(kChapters) + "<p>Stránka se připravuje.</p>");
    }
    void TearDown() override {
        Ini = saved;
        SetClock(std::nullopt);
        SetServers(DefaultServers());
    }

    std::string LeafletPathOfTheWeek() const { return LeafletPath("supermarket", 50, 2026); }
    void chapter(int index, const std::string& page) {
        server.page(LeafletPathOfTheWeek() + "?chapter=" + std::to_string(index), page);
    }
    std::vector<TLeafletRow> Rows(LeafletViewMode mode) {
        const TAlbert_Obj leaflet;
        return BuildLeafletRows(mode, LoadLeaflet(leaflet), leaflet);
    }

    TestHttpServer server;
    TIni saved;
};

TEST_F(LeafletViewer, ListsEveryChaptersGoodsAndEachFailingChapter) {
    // Watched goods come first within their chapter; the unreadable third block of the second
    // chapter leaves the goods before it and one line with its code.
    EXPECT_EQ(Lines(Rows(LeafletViewMode::Vypis)),
              "Ovoce a zelenina|Banány|29,00 Kč|39,90 Kč|– 27 %|Balení 500 g\n"
              "Ovoce a zelenina|Jablka Gala|19,90 Kč||super cena|Balení 1 kg  • Polsko\n"
              "Mléčné výrobky|Jogurt bílý|9,90 Kč|16,50 Kč|– 40 %|Balení 150 g*\n"
              "Mléčné výrobky|Máslo|39,90 Kč|59,90 Kč|– 33 %|Balení 250 g\n"
              "Mléčné výrobky|Část zboží kapitoly se nepodařilo přečíst (chyba číslo 208).||||!\n"
              "Drogerie|Stránka kapitoly nemá očekávaný obsah (chyba číslo -2).||||!\n"
              "Pečivo|Kapitolu se nepodařilo stáhnout (chyba číslo -1).||||!\n");
}

TEST_F(LeafletViewer, SelectionKeepsTheWatchedGoodsAndTheFailures) {
    const std::string failures =
        "Mléčné výrobky|Část zboží kapitoly se nepodařilo přečíst (chyba číslo 208).||||!\n"
        "Drogerie|Stránka kapitoly nemá očekávaný obsah (chyba číslo -2).||||!\n"
        "Pečivo|Kapitolu se nepodařilo stáhnout (chyba číslo -1).||||!\n";
    const struct {
        std::vector<std::string> watched;
        std::string lines;
    } cases[] = {
        {{"JOGURT", "máslo"},
         "Mléčné výrobky|Máslo|39,90 Kč|59,90 Kč|– 33 %|Balení 250 g*\n"
         "Mléčné výrobky|Jogurt bílý|9,90 Kč|16,50 Kč|– 40 %|Balení 150 g*\n" +
             failures},
        {{"kaviár"}, "|V letáku není žádné hlídané zboží.||||\n" + failures},
        {{}, "|Seznam hlídaného zboží je prázdný.||||\n"},
        {{""}, "|Seznam hlídaného zboží je prázdný.||||\n"},
    };
    for (const auto& c : cases) {
        Ini.Albert.Hlidat.clear();
        for (const std::string& w : c.watched) Ini.Albert.Hlidat.push_back(Utf8ToCp1250(w));
        EXPECT_EQ(Lines(Rows(LeafletViewMode::Vyber)), c.lines) << c.watched.size();
    }
}

TEST_F(LeafletViewer, DeadSiteIsOneCzechLineWithinTheTimeout) {
    const std::string line = "|Leták se nepodařilo stáhnout: server letáků neodpovídá.||||!\n";
    // A site that accepts and never answers, and one where nothing listens.
    server.stall(LeafletPathOfTheWeek() + "?chapter=0");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Lines(Rows(LeafletViewMode::Vypis)), line);
    EXPECT_LT(timer.elapsed(), 6000);

    int closedPort = 0;
    {
        const TestHttpServer gone;
        closedPort = gone.port();
    }
    TServery servers = Servers();
    servers.Web.Letaky = "http://www.localhost:" + std::to_string(closedPort);
    SetServers(servers);
    EXPECT_EQ(Lines(Rows(LeafletViewMode::Vyber)), line);
}

// Waits for the window to show the leaflet; false after 20 s.
bool WaitLoaded(const LeafletViewerWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (!window.IsLoaded() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.IsLoaded();
}

TEST_F(LeafletViewer, WindowIsANormalOneAndFillsItsTable) {
    LeafletViewerWindow window(LeafletViewMode::Vypis);
    window.show();
    window.StartLoading();
    ASSERT_TRUE(WaitLoaded(window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Leták Albert – přehled"));
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    auto* table = window.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 7);
    // The chapter is named on its first line; prices stand in their columns.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Ovoce a zelenina"));
    EXPECT_EQ(table->item(1, 0)->text(), QString());
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("Jogurt bílý"));
    EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("9,90 Kč"));
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("– 40 %"));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Hotovo, některé části letáku chybí."));
    // The columns fill the window's width, also once it is made wider: the goods and their
    // descriptions widen with it, the prices keep their width.
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->length(), table->viewport()->width());
    const int goods = header->sectionSize(1), price = header->sectionSize(2),
              description = header->sectionSize(5);
    window.resize(1500, 560);
    QCoreApplication::processEvents();
    EXPECT_GT(table->viewport()->width(), 1200);
    EXPECT_EQ(header->length(), table->viewport()->width());
    EXPECT_GT(header->sectionSize(1), goods + 50);
    EXPECT_GT(header->sectionSize(5), description + 50);
    EXPECT_EQ(header->sectionSize(2), price);
    window.grab().save(QStringLiteral(HL_SCREENSHOT_DIR "/letak_prohlizec_vypis.png"));
}

TEST_F(LeafletViewer, AContentsListBeyondAnyLeafletIsReadOnlySoFar) {
    // 1 000 chapters listed: the first 200 are asked for, the status line says the rest is left.
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i) many.push_back("Kapitola " + std::to_string(i + 1));
    chapter(0, LeafletChapterPage(many, "Platnost od 9. 12. do 15. 12.",
                                  {TFixtureProduct("Banány", "Balení 500 g", "29", "39,90")}));
    LeafletViewerWindow window(LeafletViewMode::Vypis);
    window.show();
    window.StartLoading();
    ASSERT_TRUE(WaitLoaded(window));
    EXPECT_TRUE(window.statusBar()->currentMessage().endsWith(
        QStringLiteral(" Přečteno prvních 200 kapitol, dalších 800 vynecháno.")))
        << window.statusBar()->currentMessage().toStdString();
    std::size_t chapters = 0;
    for (const auto& request : server.requests())
        chapters += request.target.find("chapter=") != std::string::npos ? 1 : 0;
    EXPECT_LE(chapters, 201u);
    EXPECT_GE(chapters, 200u);
}

TEST_F(LeafletViewer, WindowStaysAliveWhileTheSiteStalls) {
    server.stall(LeafletPathOfTheWeek() + "?chapter=0");
    LeafletViewerWindow window(LeafletViewMode::Vyber);
    window.show();
    QElapsedTimer timer;
    timer.start();
    window.StartLoading();
    // Loading does not hold the window thread.
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_FALSE(window.IsLoaded());
    ASSERT_TRUE(WaitLoaded(window));
    EXPECT_LT(timer.elapsed(), 6000);
    auto* table = window.findChild<QTableWidget*>();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(),
              QStringLiteral("Leták se nepodařilo stáhnout: server letáků neodpovídá."));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Z letáku se nepodařilo nic stáhnout."));
}

TEST(LeafletViewerLoad, NothingDownloadedOnlyWhenNoPageCame) {
    const auto load = [](std::int32_t chapters, std::vector<std::int32_t> codes) {
        TLeafletLoad l;
        l.PocetKapitol = chapters;
        for (std::int32_t code : codes) l.Kapitoly.push_back({"Kapitola", code, {}});
        return l;
    };
    EXPECT_TRUE(NothingDownloaded(load(-1, {})));      // not even the chapter list
    EXPECT_TRUE(NothingDownloaded(load(2, {-1, -1}))); // the list, then no chapter page
    EXPECT_FALSE(NothingDownloaded(load(2, {-1, 0})));
    EXPECT_FALSE(NothingDownloaded(load(2, {-1, -2}))); // a page came, unreadable
    EXPECT_FALSE(NothingDownloaded(load(0, {})));       // a page without chapters came
}

TEST_F(LeafletViewer, SelectionWithoutWatchListDownloadsNothing) {
    Ini.Albert.Hlidat.clear();
    LeafletViewerWindow window(LeafletViewMode::Vyber);
    window.StartLoading();
    ASSERT_TRUE(window.IsLoaded());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(window.findChild<QTableWidget*>()->item(0, 1)->text(),
              QStringLiteral("Seznam hlídaného zboží je prázdný."));
}

TEST_F(LeafletViewer, ChapterWithoutGoodsIsReadAgainAfterTheStoreChoice) {
    // Without a store chosen the site shows a chapter without any goods.
    chapter(1, LeafletChapterPage(kChapters, "Platnost od 9. 12. do 15. 12.", {}));
    LeafletViewerWindow window(LeafletViewMode::Vypis);
    window.show();
    window.StartLoading();
    ASSERT_TRUE(WaitLoaded(window));
    std::map<std::string, int> reads;
    for (const TestHttpServer::Request& r : server.requests()) ++reads[r.target];
    // Only that chapter is read a second time (the first chapter's page also gave the list).
    const std::string path = LeafletPathOfTheWeek() + "?chapter=";
    EXPECT_EQ(reads[path + "0"], 2);
    EXPECT_EQ(reads[path + "1"], 2);
    EXPECT_EQ(reads[path + "2"], 1);
    auto* table = window.findChild<QTableWidget*>();
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Mléčné výrobky"));
    EXPECT_EQ(
        table->item(2, 1)->text(),
        QStringLiteral("V kapitole není žádné zboží ani po výběru prodejny (chyba číslo -5)."));
}

TEST(LeafletViewerProgram, KeepsTheClockOfTheProgramThatStartsIt) {
    // The program's fixed clock reaches the viewer it starts: Monday 3 March 2014 still has the
    // leaflet of week 9 (the week runs from Wednesday), whatever the day is now.
    TestHttpServer server;
    TempDir folder;
    std::filesystem::copy_file(std::filesystem::path(HL_PROGRAM_DIR) / "letak_prohlizec",
                               folder / "letak_prohlizec");
    folder.write("Servery.ini",
                 "[Web]\r\nLetaky=" + server.base() + "\r\nCasPripojeni=2\r\nCasStahovani=2\r\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HLASOVNIK_FIXED_TIME"), QStringLiteral("2014-03-03 10:00"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString((folder / "letak_prohlizec").string()),
                  {QStringLiteral("vypis")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto asked = [&server] {
        std::vector<std::string> targets;
        for (const TestHttpServer::Request& r : server.requests()) targets.push_back(r.target);
        return targets;
    };
    QElapsedTimer timer;
    timer.start();
    while (asked().empty() && timer.elapsed() < 20000) program.waitForFinished(50);
    program.kill();
    program.waitForFinished(10000);
    const std::vector<std::string> targets = asked();
    ASSERT_FALSE(targets.empty());
    EXPECT_NE(targets.front().find("market-09-2014?chapter=0"), std::string::npos)
        << targets.front();
}

TEST(LeafletViewerProgram, WantsVypisOrVyber) {
    for (const char* word : {"vypis", "vyber"}) EXPECT_TRUE(ParseLeafletViewMode(word)) << word;
    for (const char* word : {"", "VYPIS", "vesmir", "vyber2"})
        EXPECT_FALSE(ParseLeafletViewMode(word)) << word;

    // The program itself: a missing or unknown word is said in Czech, and it ends.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("prehled")}}) {
        QProcess program;
        program.start(QStringLiteral(HL_PROGRAM_DIR "/letak_prohlizec"), arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_TRUE(
            QString::fromUtf8(program.readAllStandardError())
                .contains(QStringLiteral("Spusťte program s parametrem vypis nebo vyber.")));
    }
}

} // namespace
