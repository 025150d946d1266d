// The demo's sample pages read by the kinds' own readers at moments of every sort (after
// midnight, on a Sunday, on the first of a month, on New Year's Eve, on the leaflet's first day):
// every kind has something to show, the spoken parts included.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "demo/sites/forecast_page.h"
#include "demo/sites/leaflet_pages.h"
#include "demo/sites/portal_pages.h"
#include "demo/sites/television_pages.h"
#include "kinds/departures/departures_reader.h"
#include "kinds/journeys/journey_parts.h"
#include "kinds/journeys/journeys_reader.h"
#include "kinds/leaflet/comparison.h"
#include "kinds/leaflet/leaflet.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "kinds/television/synopsis.h"
#include "kinds/television/watch_list.h"
#include "kinds/weather/forecast_reader.h"
#include "settings/ini.h"
#include "tests/support/http_server.h"

namespace {

// A named point in time; the name goes into SCOPED_TRACE so a failing check says which moment
// broke.
struct Moment {
    const char* name;
    TDateTime at;
};

// Every test that loops here runs its checks at all seven moments. They span a Sunday just after
// midnight, a Monday the 1st before dawn, midweek, a Saturday evening and both sides of the turn
// of the year, so the sample pages must yield enough rows whatever the hour or date.
const Moment kMoments[] = {
    {"Sunday after midnight", EncodeDate(2026, 12, 13) + EncodeTime(0, 10, 0)},
    {"Monday the 1st before the first tram", EncodeDate(2027, 2, 1) + EncodeTime(4, 20, 0)},
    {"Tuesday morning", EncodeDate(2026, 12, 15) + EncodeTime(7, 45, 0)},
    {"the leaflet's first Wednesday at noon", EncodeDate(2026, 12, 16) + EncodeTime(12, 0, 0)},
    {"Saturday evening", EncodeDate(2026, 12, 19) + EncodeTime(20, 30, 0)},
    {"New Year's Eve before midnight", EncodeDate(2026, 12, 31) + EncodeTime(23, 55, 0)},
    {"New Year's Day at half past one", EncodeDate(2027, 1, 1) + EncodeTime(1, 30, 0)},
};

// Builds a settings list from any range of items convertible to string_view, with each item passed
// through Utf8ToCp1250. That matches the pages, which the tests also convert to CP1250 before the
// readers see them.
template <class List> TIniSeznam Items(const List& list) {
    TIniSeznam items;
    for (const std::string_view item : list) items.push_back(Utf8ToCp1250(item));
    return items;
}

// The sample settings' lists, the clock at each moment in turn.
class SamplePages : public ::testing::Test {
protected:
    // Resets the global Ini first, so values left by another test cannot reach the readers. Then
    // fills the four lists the kinds match against from the demo's sample settings.
    void SetUp() override {
        Ini = TIni{};
        Ini.MHD.SmerMesto = Items(demo::kIntoTown);
        Ini.Doprava.Destinace = Items(demo::kDestinations);
        Ini.Televize.Vesmir = Items(demo::kWatchedTitles);
        Ini.Albert.Hlidat = Items(demo::kWatchedGoods);
    }
    // Puts back the real clock, the default servers and an empty Ini, since the tests change these
    // shared globals.
    void TearDown() override {
        SetClock(std::nullopt);
        SetServers(DefaultServers());
        Ini = TIni{};
    }
};

TEST_F(SamplePages, DeparturesIntoTownAreSpokenAtAnyHour) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        SetClock(moment.at);
        // The page is built for the same moment the clock is set to, so the times on it agree with
        // what MinutesUntilDeparture measures from moment.at.
        std::string page = Utf8ToCp1250(demo::DeparturesPage(demo::kSampleStop, moment.at));
        TDepartureRows rows;
        std::vector<TTOdj_Separ> departures;
        int count = 0;
        ASSERT_TRUE(ReadDepartureTable(page, rows, departures, count));
        int spoken = 0, outOfTown = 0;
        for (const TTOdj_Separ& d : departures) {
            if (!IsTowardsCity(d.Smer)) ++outOfTown;
            // Only departures more than five minutes away are spoken.
            else if (MinutesUntilDeparture(d.Odjezd, moment.at) > 5)
                ++spoken;
        }
        // Both a spoken departure into town and a row in another direction must appear at least
        // three times at every moment, even at 00:10 on a Sunday.
        EXPECT_GE(spoken, 3);
        EXPECT_GE(outOfTown, 3);
    }
}

TEST_F(SamplePages, JourneysLeaveFromTheTimeAskedForToEveryDestinationBothWays) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        SetClock(moment.at);
        // Index i names the same place in demo::kDestinations and Ini.Doprava.Destinace, because
        // SetUp filled the one from the other. Direction 1 is the way there and 0 the way back.
        for (int destination = 0; destination < 6; ++destination) {
            for (const int direction : {1, 0}) {
                SCOPED_TRACE(std::string(demo::kDestinations[destination]) +
                             (direction ? " there" : " back"));
                const std::string url =
                    JourneysUrl(DateToSqlText(Today()), TimeText8(Now()), direction,
                                Ini.Doprava.Destinace[static_cast<std::size_t>(destination)]);
                // Only the path from /rezident/ onward goes to the page builder, which answers by
                // path and query. If the URL lacked that part, find would give npos and substr
                // would throw.
                const std::string target = url.substr(url.find("/rezident/"));
                TDoprava journeys;
                const std::string page = Utf8ToCp1250(demo::JourneysPage(target));
                ASSERT_GE(ReadJourneysPage(journeys, page), 3);
                // The first connection leaves now or later, at the latest after the night's pause.
                const TDoprava_Spoj& first = journeys.Spoje.front();
                // The connection's date text gives the day, and the first stop's departure time is
                // added to it. Since 1.0/1440 is one minute and 10.0/24 is ten hours, at 07:45 the
                // first connection must leave between 07:44 and before 17:45.
                const TDateTime leaves =
                    ConnectionDate(first.Datum) + TimeTextToTime(first.Zastavky.front().Odjezd);
                EXPECT_GE(leaves, moment.at - 1.0 / 1440);
                EXPECT_LT(leaves, moment.at + 10.0 / 24);
                // The program speaks the connections more than ten minutes away.
                int spoken = 0;
                for (const TDoprava_Spoj& c : journeys.Spoje)
                    if (MinutesUntilDeparture(c) > 10) ++spoken;
                EXPECT_GE(spoken, 1);
            }
        }
    }
}

TEST_F(SamplePages, EveryChannelHasItsScheduleAndSynopsesAndTheSpaceChannelAWatchedProgramme) {
    // base is only text here, because the pages are made in process. It must come back at the
    // start of every programme link, so that substr(base.size()) leaves the path the programme
    // page builder takes.
    const std::string base = "http://demo.localhost:1";
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        SetClock(moment.at);
        TServery servers = DefaultServers();
        // All six television sites are pointed at base, and the loop below expects every schedule
        // link to start with it.
        for (std::string* site :
             {&servers.Web.CeskaTelevize, &servers.Web.PrimaZoom, &servers.Web.KinoSvet,
              &servers.Web.NationalGeographic, &servers.Web.Spektrum, &servers.Web.SpektrumHome})
            *site = base;
        SetServers(servers);
        // The first ten entries of TvChannels are checked. Each channel's Web field chooses which
        // sample site renders its schedule and which synopsis reader is used.
        for (int channel = 0; channel < 10; ++channel) {
            const TTvStanice& stanice = TvChannels[static_cast<std::size_t>(channel)];
            SCOPED_TRACE(Cp1250ToUtf8(stanice.Nazev));
            const auto site = static_cast<demo::TvSiteKind>(stanice.Web);
            const std::string page = Utf8ToCp1250(demo::SchedulePage(site, moment.at, base));
            std::vector<TTPorad_Separ> programmes;
            int count = 0;
            ASSERT_TRUE(ReadChannelSchedule(ReaderInput(stanice.Nazev, page), programmes, count));
            ASSERT_GE(count, 3);
            int watched = 0;
            // At most the first ten programmes are checked. Each needs a name and a non-empty
            // synopsis read from its own page.
            for (std::size_t i = 0; i < programmes.size() && i < 10; ++i) {
                const TTPorad_Separ& p = programmes[i];
                EXPECT_FALSE(p.Nazev.empty());
                ASSERT_TRUE(p.Odkaz.starts_with(base)) << p.Odkaz;
                const std::string programmePage =
                    demo::ProgrammePage(site, p.Odkaz.substr(base.size()));
                EXPECT_FALSE(
                    SynopsisFromPage(stanice.Web, Utf8ToCp1250(programmePage), p.Nazev).empty())
                    << Cp1250ToUtf8(p.Nazev);
                if (IsWatchedTitle(p.Nazev)) ++watched;
                // A programme comes again only after a good many others.
                for (std::size_t j = i + 1; j < programmes.size() && j <= i + 6; ++j)
                    EXPECT_NE(programmes[j].Nazev, p.Nazev) << Cp1250ToUtf8(p.Nazev);
            }
            // ČT 2 always has a programme about space among the rows the kind shows.
            if (channel == 1) {
                // watched counts only within those first ten rows, so the watched title must come
                // early in the schedule at every moment.
                EXPECT_GE(watched, 1);
            }
        }
    }
}

TEST_F(SamplePages, ForecastHasTodayAndTheNextTwoDays) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        const TForecast forecast =
            ReadForecast(Utf8ToCp1250(demo::ForecastPage(moment.at)), std::floor(moment.at));
        EXPECT_EQ(forecast.Status, 0);
    }
}

TEST_F(SamplePages, LeafletOfTheWeekShowsGoodsOnlyOnceAStoreIsChosen) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        SetClock(moment.at);
        TServery servers = DefaultServers();
        servers.Web.Letaky = "http://letaky.localhost:1";
        SetServers(servers);
        TAlbert_Obj leaflet;
        // Cutting off the configured Letaky prefix leaves the path and query the sample site
        // answers to.
        const std::string url = leaflet.LeafletUrl();
        const std::string target = url.substr(servers.Web.Letaky.size());
        // The week the program asks for is the one the site has; the next is not out yet.
        EXPECT_EQ(demo::LeafletSite(target, "", moment.at).status, 200) << target;
        // With PristiTyden set, LeafletUrl names the following week, and the site must answer that
        // with 404. It is cleared again so the chapter URLs below use the current week.
        leaflet.PristiTyden = true;
        EXPECT_EQ(
            demo::LeafletSite(leaflet.LeafletUrl().substr(servers.Web.Letaky.size()), "", moment.at)
                .status,
            404);
        leaflet.PristiTyden = false;

        std::string name;
        std::int32_t count = 0;
        // Without the store cookie, reading chapter 0 must give -5. With demo::kStoreCookie, every
        // chapter from 0 to 7 must give 0 and at least three goods.
        EXPECT_EQ(leaflet.ReadChapterPage(
                      Utf8ToCp1250(demo::LeafletSite(target + "?chapter=0", "", moment.at).body), 0,
                      name, count),
                  -5);
        for (int chapter = 0; chapter < 8; ++chapter) {
            SCOPED_TRACE(chapter);
            const demo::SiteAnswer answer = demo::LeafletSite(
                target + "?chapter=" + std::to_string(chapter), demo::kStoreCookie, moment.at);
            EXPECT_EQ(leaflet.ReadChapterPage(Utf8ToCp1250(answer.body), chapter, name, count), 0);
            EXPECT_GE(count, 3);
            // leaflet.Zbozi is checked after each chapter. Every product needs a positive quantity
            // and a picture that demo::ProductPicture can return.
            for (const TTZbozi& product : leaflet.Zbozi) {
                EXPECT_GT(product.Mnozstvi, 0) << Cp1250ToUtf8(product.Nazev);
                EXPECT_FALSE(demo::ProductPicture(product.Obrazek).empty());
            }
        }
    }
}

TEST_F(SamplePages, ComparisonShopFindsGoodsLikeTheLeafletsWithTheirUnitPrices) {
    // A local HTTP server answers every path under / from demo::ComparisonShop, copying its body,
    // status and content type. FindSimilarGoods therefore fetches over real HTTP.
    TestHttpServer shop;
    shop.pages("/", [](const TestHttpServer::Request& request) {
        const demo::SiteAnswer site = demo::ComparisonShop(request.target);
        TestHttpServer::Answer answer;
        answer.body = site.body;
        answer.status = site.status;
        answer.contentType = site.contentType;
        return answer;
    });
    TServery servers = DefaultServers();
    // Only the comparison site points at the local server; every other address keeps its default.
    servers.Web.Porovnani = shop.base();
    SetServers(servers);
    for (const char* name :
         {"Máslo Farmářské", "Jablka Golden Delicious", "Káva zrnková Arabica"}) {
        SCOPED_TRACE(name);
        // Tesco() is taken by reference for each name, and its Polozky are read right after that
        // name's search.
        TTesco& tesco = Tesco();
        EXPECT_EQ(FindSimilarGoods(tesco, Utf8ToCp1250(name)), 0);
        ASSERT_GE(tesco.Polozky.size(), 3u);
        for (const TPodobneZbozi& similar : tesco.Polozky) {
            // Each similar item's title must start with the searched name, compared in CP1250, and
            // its unit price text must contain Kč.
            EXPECT_TRUE(similar.Titulek.starts_with(Utf8ToCp1250(name)));
            EXPECT_NE(similar.JednotkovaCena.find("Kč"_cz), std::string::npos);
        }
    }
}

} // namespace
