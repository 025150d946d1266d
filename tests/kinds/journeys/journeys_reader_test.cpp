// The journey planner page reader: a whole page read into connections and stops, the address of
// a search, and every error code reached by a page that lacks one marker.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"
#include "settings/ini.h"
#include "tests/support/temp_dir.h"

namespace {

// The markers the reader looks for, written as the planner page has them; kSummary is still UTF-8
// here and is converted wherever it goes into a page.
constexpr std::string_view kConnection = R"(<tr valign="top" id="spojeni">)";
constexpr std::string_view kStop = R"(<td class="TxtZleva" nowrap rowspan="2" id="stanice">)";
constexpr std::string_view kDate = R"(<div class="TxtMalyStred" id="datum">12. 12.</div>)";
constexpr std::string_view kSummary = R"(<tr id="pata"><td>25 min, 23 km, 52 Kč</td></tr>)";

// The fixture is stored in UTF-8 and converted to CP1250 before the reader sees it, so its names
// compare equal to the "_cz" literals below.
std::string FixturePage() {
    return Utf8ToCp1250(ReadBytes(TestDataDir() / "kinds" / "journeys" / "fixtures" / "journeys" /
                                  "brno_blansko.html"));
}

// A good stop: name, arrival, departure, the vehicle and the information row.
std::string GoodStop(std::string_view name) {
    // After the name come the arrival (15:45), departure (15:50), the image id naming the vehicle
    // and the information row "R 7"; the trailing "<tr>" opens the next row. The error cases each
    // break exactly one of these markers.
    return std::string(kStop) + std::string(name) +
           R"(</td><td id="prijezd">15:45</td><td id="odjezd">15:50</td>)"
           R"(<td><img src="v.gif" id="vlak"></td></tr><tr valign="top"><td>R 7</td></tr><tr>)";
}

// A page of one connection holding the given stop pieces.
std::string PageWith(std::string_view stops) {
    // One connection: marker, date, inner table of the given stops, then the converted summary
    // row. ReadJourneysPage(PageWith(GoodStop(...))) gives 1, which the last check of ErrorCodes
    // relies on.
    return "<html><table>" + std::string(kConnection) + "<td>" + std::string(kDate) + "<table>" +
           std::string(stops) + std::string(Utf8ToCp1250(std::string(kSummary))) +
           "</table></td></tr></table></html>";
}

TEST(JourneysReader, FixturePageGivesEveryConnectionWithItsStops) {
    TDoprava result;
    // The return value is the number of connections read, equal to the size of Spoje.
    ASSERT_EQ(ReadJourneysPage(result, FixturePage()), 5);
    ASSERT_EQ(result.Spoje.size(), 5u);

    // The cancelled connection without stops is left out: the fourth shown leaves at 16:10.
    EXPECT_EQ(result.Spoje[3].Zastavky.front().Odjezd, "16:10");

    // The summary row is split into travel time, distance and price. The first stop has no
    // arrival, the last no vehicle, and each stop carries the connection's date.
    const TDoprava_Spoj& first = result.Spoje[0];
    EXPECT_EQ(first.Datum, "12. 12.");
    EXPECT_EQ(first.Doba, "38 min");
    EXPECT_EQ(first.Vzdalenost, "27 km");
    EXPECT_EQ(first.Cena, std::string("48 Kč"_cz));
    ASSERT_EQ(first.Zastavky.size(), 2u);
    EXPECT_EQ(first.Zastavky[0].Nazev, std::string("Brno, ÚAN Zvonařka"_cz));
    EXPECT_EQ(first.Zastavky[0].Prijezd, "");
    EXPECT_EQ(first.Zastavky[0].Odjezd, "14:12");
    EXPECT_EQ(first.Zastavky[0].Prostredek, "autobus");
    EXPECT_EQ(first.Zastavky[0].Info, "Linka 226");
    EXPECT_EQ(first.Zastavky[1].Nazev, "Blansko, aut.st.");
    EXPECT_EQ(first.Zastavky[1].Prijezd, "14:50");
    EXPECT_EQ(first.Zastavky[1].Prostredek, "");
    EXPECT_EQ(first.Zastavky[1].Datum, "12. 12.");

    // A connection with a change: its information rows are joined with '@', and the walk between
    // stations is a stop whose vehicle is "přesun".
    const TDoprava_Spoj& transfer = result.Spoje[2];
    ASSERT_EQ(transfer.Zastavky.size(), 4u);
    EXPECT_EQ(transfer.Zastavky[0].Info,
              std::string("R 925 Svratka@kolej 1@>> přestup v Adamově"_cz));
    EXPECT_EQ(transfer.Zastavky[1].Prostredek, std::string("přesun"_cz));
    EXPECT_EQ(transfer.Zastavky[2].Prostredek, "autobus");
    EXPECT_EQ(transfer.Zastavky[3].Nazev, std::string("Blansko, nádr."_cz));
}

TEST(JourneysReader, SummaryPiecesGoByTheirUnits) {
    // Pieces in any order, a later piece of the same unit wins, "hod" counts as a travel time.
    TDoprava_Spoj spoj;
    const std::string page = PageWith(GoodStop("A") + GoodStop("B"));
    // ReadConnection takes the text after the connection marker and returns the number of stops it
    // read.
    std::string piece = page.substr(page.find(kConnection) + kConnection.size());
    // The 17 replaced characters are "25 min, 23 km, 52", so the " Kč" after them stays and ends
    // the new text as "70 Kč". The earlier "64 Kč" is then overridden, and "1 hod 5 min" is taken
    // as the travel time.
    piece.replace(piece.find("25 min, 23 km, 52"), 17, "64 Kč, 1 hod 5 min, 80 km, 70");
    ASSERT_EQ(ReadConnection(piece, spoj), 2);
    EXPECT_EQ(spoj.Doba, "1 hod 5 min");
    EXPECT_EQ(spoj.Vzdalenost, "80 km");
    EXPECT_EQ(spoj.Cena, std::string("70 Kč"_cz));
}

TEST(JourneysReader, ErrorCodes) {
    const std::string good = GoodStop("Brno");
    // No inner table and no summary row, only the date and one stop.
    const std::string summaryless = "<html>" + std::string(kConnection) + "<td>" +
                                    std::string(kDate) + good + "</td></tr></html>";
    struct Case {
        int code;
        std::string page;
        const char* what;
    };
    // Replaces only the first occurrence of the text, so each case changes one marker of an
    // otherwise good page.
    auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string page = PageWith(good);
    // -1 and -2 are page-level failures, -10x fail in the connection's summary and date, and -11x
    // fail inside a stop.
    const std::vector<Case> cases = {
        {-1, "", "empty page"},
        {-2, std::string(kConnection) + std::string(kConnection), "nothing but markers"},
        {-101, summaryless, "no summary row"},
        {-102, page.substr(0, page.find(R"(id="pata)") + 8), "summary row without its '>'"},
        {-103,
         "<html>" + std::string(kConnection) + std::string(kDate) + R"(<td id="pata">25 min</td>)",
         "summary cell outside any row"},
        {-104, replaced(page, R"(id="datum")", R"(id="den")"), "no date"},
        {-105, replaced(page, "12. 12.</div>", "12. 12.</span>"), "date without its end"},
        {-106,
         "<html>" + std::string(kConnection) + std::string(kDate) +
             R"(<tr id="pata"><td>25 min</td></tr>)",
         "nothing behind the date"},
        {-111, PageWith(std::string(kStop) + "Brno"), "stop name without an end"},
        {-112, PageWith(replaced(good, R"(id="prijezd">)", R"(id="x">)")), "no arrival"},
        {-113, PageWith(std::string(kStop) + R"(Brno</td><td id="prijezd">15:45)"),
         "arrival without its cell end"},
        {-114, PageWith(replaced(good, R"(id="odjezd">)", R"(id="x">)")), "no departure"},
        {-115,
         PageWith(std::string(kStop) + R"(Brno</td><td id="prijezd"></td><td id="odjezd">15:50)"),
         "departure without its cell end"},
        {-116, PageWith(replaced(good, R"(id="vlak")", R"(alt="vlak")")), "picture without id"},
        {-117,
         PageWith(
             std::string(kStop) +
             R"(Brno</td><td id="prijezd"></td><td id="odjezd">15:50</td><td><img id="vlak></td></tr>)"),
         "picture id without its end"},
        {-118, PageWith(replaced(good, R"(<tr valign="top">)", R"(<tr valign="middle">)")),
         "no information row"},
        {-119,
         PageWith(
             std::string(kStop) +
             R"(Brno</td><td id="prijezd"></td><td id="odjezd">15:50</td><tr valign="top"><td>R 7)"),
         "information row without its end"},
    };
    for (const Case& c : cases) {
        TDoprava result;
        // Pre-filled, so the check below shows that a failed read leaves Spoje empty rather than
        // keeping what was there before.
        result.Spoje.resize(3);
        EXPECT_EQ(ReadJourneysPage(result, c.page), c.code) << c.what;
        EXPECT_TRUE(result.Spoje.empty()) << c.what;
    }
    // The good page those were made from.
    TDoprava result;
    // The unbroken page reads one connection, so each case's code comes from its single change.
    EXPECT_EQ(ReadJourneysPage(result, page), 1);
}

TEST(JourneysReader, PagesWithoutConnectionsGiveNone) {
    TDoprava result;
    // No connection marker at all, and a connection piece without a stop marker.
    EXPECT_EQ(ReadJourneysPage(result, "<html><p>Spojení nenalezeno</p></html>"), 0);
    // A connection piece with no stop marker is dropped, so the page yields no connection and no
    // error.
    EXPECT_EQ(ReadJourneysPage(result, PageWith("<tr><td>zrušeno</td></tr><tr>")), 0);
    EXPECT_TRUE(result.Spoje.empty());
}

// The minutes until a connection leaves: the whole seconds of the distance (a part of a second
// dropped, as a clock shows it), then rounded with halves to even.
TEST(JourneyParts, MinutesUntilDepartureCountWholeSeconds) {
    TDoprava_Spoj spoj;
    // The connection's date matches the date given to the clock below, so only the time of day
    // makes the difference.
    spoj.Datum = "12. 12.";
    spoj.Zastavky = {TDoprava_Stanice{"Brno", "", "15:10", spoj.Datum, "", "vlak"}};
    const struct {
        int second, millisecond, minutes;
    } cases[] = {
        {29, 500, 4}, // 270.5 s: 270 s, 4.5 min
        {29, 900, 4}, // 270.1 s
        {29, 0, 5},   // 271 s
        {30, 0, 4},   // 270 s
    };
    for (const auto& c : cases) {
        // Departure at 15:10. From 15:05:29.500 that is 270.5 s, cut to 270 s, which is 4.5 min
        // and rounds to the even 4. From 15:05:29.000 it is 271 s, about 4.52 min, so 5.
        SetClock(EncodeDate(2026, 12, 12) + EncodeTime(15, 5, c.second, c.millisecond));
        EXPECT_EQ(MinutesUntilDeparture(spoj), c.minutes) << c.second << "." << c.millisecond;
    }
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(15, 4, 30));
    // 330 s is 5.5 min, and halves go to the even number: 6.
    EXPECT_EQ(MinutesUntilDeparture(spoj), 6); // 330 s, 5.5 min
    // Frees the clock again, so later tests see the real time.
    SetClock(std::nullopt);
}

TEST(JourneysReader, SearchAddress) {
    TServery servers = DefaultServers();
    servers.Web.Portal = "http://www.portal.test";
    SetServers(servers);
    // The loop changes Vozidla in the global settings; the copy is put back afterwards so later
    // tests start from the same settings.
    const TIni saved = Ini;
    struct Case {
        int vehicles;
        int direction;
        const char* destination;
        const char* url;
    };
    const Case cases[] = {
        {0, 1, "Blansko",
         "http://www.portal.test/rezident/doprava_.php?smer=do&vlak=on&bus=on&datum=2026-12-12"
         "&cas=14:05&stanice=Blansko"},
        {1, 0, "Nové Město na Moravě",
         "http://www.portal.test/rezident/doprava_.php?smer=z&vlak=on&datum=2026-12-12"
         "&cas=14:05&stanice=Nov%E9+M%ECsto+na+Morav%EC"},
        {2, 1, "Kyjov & okolí",
         "http://www.portal.test/rezident/doprava_.php?smer=do&bus=on&datum=2026-12-12"
         "&cas=14:05&stanice=Kyjov+%26+okol%ED"},
    };
    for (const Case& c : cases) {
        Ini.Doprava.Vozidla = c.vehicles;
        // The time is cut to hours and minutes ("14:05:59" gives "14:05", not rounded). Direction
        // 1 gives smer=do, 0 gives smer=z. Vehicles 0 sends both vlak and bus, 1 only vlak, 2 only
        // bus. The CP1250 destination is percent-encoded with spaces as '+' and '&' as %26.
        EXPECT_EQ(JourneysUrl("2026-12-12", "14:05:59", c.direction, Utf8ToCp1250(c.destination)),
                  c.url);
    }
    Ini = saved;
    // Restores the global servers that SetServers replaced.
    SetServers(DefaultServers());
}

} // namespace
