// The reader chosen by what a page holds, and a channel's schedule and programme synopses fetched
// from a loopback web server that Servery.ini names, down and stalled servers included.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/synopsis.h"
#include "tests/kinds/television/tv_fixtures.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace {

// Turns a UTF-8 literal into CP1250, the encoding in which the channel names, the pages and the
// read titles are compared.
std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// Holds one reading's result. count starts at -1, so a reader that never sets it fails the check
// that count equals the number of programmes.
struct Read {
    bool ok = false;
    std::vector<TTPorad_Separ> programmes;
    int count = -1;
};

// Every test runs with the clock at 21:30. TearDown gives back the real clock and the default
// servers, so the servers that ChannelSites loads or changes reach no later test.
class ChannelSchedule : public ::testing::Test {
protected:
    void SetUp() override { SetClockAt(21, 30); }
    void TearDown() override {
        SetClock(std::nullopt);
        SetServers(DefaultServers());
    }
};

TEST_F(ChannelSchedule, ReaderChosenByThePage) {
    struct Case {
        const char* name;
        std::string channel;
        std::string page;
        bool ok;
        // An empty string stands for no programme read at all, as in the failing cases and the
        // page without programmes.
        std::string first; // start of the first programme read
    };
    const Case cases[] = {
        {"Czech Television", Cz("ČT 2"), FixturePage("ct_program.html"), true, "21:20"},
        {"Prima ZOOM", "Prima ZOOM", FixturePage("prima_zoom.html"), true, "21:10"},
        {"Kino Svět", Cz("Kino Svět"), FixturePage("kino_svet.html"), true, "20:15"},
        {"National Geographic", "National Geographic Chanel", FixturePage("natgeo.html"), true,
         "21:00"},
        {"Spektrum", "Spektrum", FixturePage("spektrum.html"), true, "21:00"},
        {"Spektrum Home", "Spektrum Home", FixturePage("spektrum_home.html"), true, "21:00"},
        // The break tags go first: they may split a marker.
        {"marker split by a break", "Spektrum",
         Cz("TelevizeSpek<BR>trum <h2>12 prosince</h2><table><tr><th></th></tr><tr><td>22:00</td>"
            "<td>Ples<br>ová noc</td></tr></table>"),
         true, "22:00"},
        // The channel name takes part: the Kino Svět reader reads a page without programmes.
        {"name holds the marker", Cz("Kino Svět"), "<p>Program</p>", true, ""},
        {"no marker", "Spektrum", "<html>Chyba 500</html>", false, ""},
        // An empty page is a failed download even where the name holds a marker.
        {"empty page", Cz("Kino Svět"), "", false, ""},
        // Czech Television comes first: its marker decides before Kino Svět's.
        {"first marker in order", Cz("Kino Svět"), Cz("<p>Česká televize</p>") + "<p>Film</p>",
         false, ""},
    };
    // Whether a case succeeds or fails, the count handed back must match the programmes actually
    // stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read r;
        r.ok = ReadChannelSchedule(ReaderInput(c.channel, c.page), r.programmes, r.count);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.count, static_cast<int>(r.programmes.size()));
        EXPECT_EQ(r.programmes.empty() ? "" : r.programmes.front().Zacatek, c.first);
    }
    // Reads cases[6] again, the marker split by a break, to show that the break inside
    // "Ples<br>ová" is also dropped from the title, which comes out as "Plesová noc".
    std::vector<TTPorad_Separ> programmes;
    int count = 0;
    ASSERT_TRUE(ReadChannelSchedule(ReaderInput("Spektrum", cases[6].page), programmes, count));
    EXPECT_EQ(Cp1250ToUtf8(programmes[0].Nazev), "Plesová noc");
}

// The six sites on one loopback server, as Servery.ini gives them.
class ChannelSites : public ChannelSchedule {
protected:
    // Each site gets its schedule page under its own path, and Servery.ini points each [Web] entry
    // at the loopback server. CasPripojeni=1 and CasStahovani=1 keep the connect and download
    // limits short. LoadServers must run after the file is written.
    void SetUp() override {
        ChannelSchedule::SetUp();
        server.page("/tv-program/", FixtureBytes("ct_program.html"));
        server.page("/prima/program", FixtureBytes("prima_zoom.html"));
        server.page("/kino/program", FixtureBytes("kino_svet.html"));
        server.page("/ng/cz/program/ngc", FixtureBytes("natgeo.html"));
        server.page("/spektrum/Program.aspx", FixtureBytes("spektrum.html"));
        server.page("/home/Program.aspx", FixtureBytes("spektrum_home.html"));
        dir.write("Servery.ini", "[Web]\r\nCeskaTelevize=" + server.base() + "\r\nPrimaZoom=" +
                                     server.url("/prima") + "\r\nKinoSvet=" + server.url("/kino") +
                                     "\r\nNationalGeographic=" + server.url("/ng") +
                                     "\r\nNationalGeographicPripona=/popis"
                                     "\r\nSpektrum=" +
                                     server.url("/spektrum") +
                                     "\r\nSpektrumHome=" + server.url("/home") +
                                     "\r\nCasPripojeni=1\r\nCasStahovani=1\r\n");
        LoadServers(dir.path());
    }

    // Seeds the list with one "old" programme, so a load that fails has to empty it; the failure
    // test checks for that.
    Read Load(int channel) {
        Read r;
        r.programmes = Programmes({"old"});
        r.ok = LoadChannelSchedule(channel, r.programmes, r.count);
        return r;
    }

    TestHttpServer server;
    TempDir dir;
};

// Index i of firstTitles is channel i. Ten channels share the six sites, and each programme's
// Stanice must equal that channel's name in TvChannels.
TEST_F(ChannelSites, EveryChannelFromItsSite) {
    const char* const firstTitles[] = {
        "Vesmírná odysea",
        "Hubble",
        "Události, komentáře",
        "Hokej: Kometa Brno – Sparta",
        "Koncert",
        "Tajemství vesmíru",
        "Kosmonaut",
        "Hvězdná brána",
        "Africká divočina",
        "Dům snů",
    };
    for (int channel = 0; channel < 10; ++channel) {
        SCOPED_TRACE(channel);
        const Read r = Load(channel);
        ASSERT_TRUE(r.ok);
        ASSERT_GT(r.count, 0);
        EXPECT_EQ(Cp1250ToUtf8(r.programmes[0].Nazev), firstTitles[channel]);
        EXPECT_EQ(r.programmes[0].Stanice, TvChannels[static_cast<std::size_t>(channel)].Nazev);
    }
    // Channel 7 reaches the National Geographic schedule through its /ng base. Channel 10 is past
    // the table: it has an empty address and its load fails, as does -1.
    EXPECT_EQ(ChannelScheduleUrl(7), server.url("/ng/cz/program/ngc"));
    EXPECT_EQ(ChannelScheduleUrl(10), "");
    EXPECT_FALSE(Load(10).ok);
    EXPECT_FALSE(Load(-1).ok);
}

// Channel 0 gets an empty answer, 5 a page that is no schedule, 6 a stalled page and 8 a port
// where nothing listens.
TEST_F(ChannelSites, MissingStalledAndDownSitesFailWithinTheTimeout) {
    server.page("/tv-program/", "");                      // an empty answer
    server.stall("/kino/program");                        // never answers
    server.page("/prima/program", "<html>Údržba</html>"); // not a schedule
    TServery servers = Servers();
    servers.Web.Spektrum = "http://www.localhost:9"; // nothing listens there
    SetServers(servers);
    for (int channel : {0, 5, 6, 8}) {
        SCOPED_TRACE(channel);
        QElapsedTimer clock;
        clock.start();
        const Read r = Load(channel);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(r.programmes.empty());
        // The 1 s connect and download limits from Servery.ini bound even the stalled page, so
        // each failure comes well under 3 s.
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

// Each detail page is served at the address the matching programme's link reaches on the loopback
// server, National Geographic's with its /popis suffix.
TEST_F(ChannelSites, SynopsisOfAProgrammeFromItsDetailPage) {
    server.page("/porady/1003-vesmirna-odysea/", FixtureBytes("ct_porad.html"));
    server.page("/kino/film/102-kosmonaut", FixtureBytes("kino_film.html"));
    server.page("/ng/cz/porady/hvezdna-brana/popis", FixtureBytes("natgeo_porad.html"));
    server.page("/spektrum/TitleDetail.aspx", FixtureBytes("spektrum_porad.html"));
    server.page("/prima/tajemstvi/o-poradu", FixtureBytes("prima_porad.html"));

    // Loads the channel afresh on each call and takes its first programme; at() throws if the load
    // read none.
    const auto first = [&](int channel) { return Load(channel).programmes.at(0); };
    EXPECT_EQ(ReadSynopsis(first(0)),
              Cz("Dokument o cestě za hranice sluneční soustavy – díl\u00A01 z 3. Zázraky — a "
                 "hvězdy...\r\n\tVe hře je i štíš"));
    EXPECT_EQ(ReadSynopsis(first(6)),
              Cz("Příběh prvního\r\n českého kosmonauta.\rRežie Jan Novák"));
    EXPECT_EQ(ReadSynopsis(first(7)), Cz("Cesta časem a prostorem."));
    EXPECT_EQ(ReadSynopsis(first(8)), Cz("Lvi, sloni a žirafy v savaně."));
    // The Prima ZOOM link comes from the page whole; here it points at the loopback server.
    TTPorad_Separ prima = first(5);
    prima.Odkaz = server.url("/prima/tajemstvi/o-poradu");
    EXPECT_EQ(ReadSynopsis(prima), Cz("Jak vznikly galaxie a co skrývají černé díry?"));

    // No link, a channel that is not in the table, a page that is not there: no synopsis.
    TTPorad_Separ noLink = Load(8).programmes.at(1);
    ASSERT_EQ(noLink.Nazev, Cz("Zprávy ze zoo"));
    EXPECT_EQ(ReadSynopsis(noLink), "");
    // A name missing from the channel table gets no synopsis even though the programme keeps its
    // link.
    TTPorad_Separ unknown = first(8);
    unknown.Stanice = "Spektrum 2";
    EXPECT_EQ(ReadSynopsis(unknown), "");
    EXPECT_EQ(ReadSynopsis(first(1)), ""); // 404
    // The request count taken before the call shows that a programme without a link triggers no
    // download.
    const std::size_t before = server.requests().size();
    EXPECT_EQ(ReadSynopsis(noLink), "");
    EXPECT_EQ(server.requests().size(), before); // nothing downloaded without a link
}

} // namespace
