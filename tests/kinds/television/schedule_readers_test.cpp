// Each schedule reader on a fixture page of its site family and on small pages that lack a
// marker; the clock stands at Saturday 12 December 2026, 21:30.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "kinds/television/schedule_readers.h"
#include "kinds/television/schedule_times.h"
#include "tests/kinds/television/tv_fixtures.h"

namespace {

// What one reader call leaves behind: the reader's result, and the list and count it wrote into.
struct Read {
    bool ok = false;
    std::vector<TTPorad_Separ> programmes;
    // Starts at -1, a value no reader should leave, so each check that the count equals the list
    // size also catches a reader that never set it.
    int count = -1;
};

// Channel names, pages and expected titles are written here in UTF-8 and turned into CP1250 before
// they reach the readers or are compared with what they return.
std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

using Reader = bool (*)(std::string_view, std::vector<TTPorad_Separ>&, int&);

// The list is filled with one leftover programme first, so a reader that fails or finds no rows
// must clear it for the listing to come out empty.
Read ReadWith(Reader reader, std::string_view channel, std::string_view page) {
    Read r;
    r.programmes = Programmes({"old"}); // a failed read leaves nothing behind
    // The channel and the page go in together through ReaderInput, and the reader's return value
    // becomes ok.
    r.ok = reader(ReaderInput(channel, page), r.programmes, r.count);
    return r;
}

// A small page and what a reader makes of it.
struct PageCase {
    const char* name;
    std::string page; // UTF-8
    bool ok;
    std::string listing;
};

// Runs one reader over each small page, with channel and page converted to CP1250. The count must
// match the list even for a failed read, so a failure has to leave 0 and an empty list rather than
// the leftover programme.
void ExpectReads(Reader reader, std::string_view channel, const std::vector<PageCase>& cases) {
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = ReadWith(reader, Cz(channel), Cz(c.page));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(Listing(r.programmes), c.listing);
        EXPECT_EQ(r.count, static_cast<int>(r.programmes.size()));
    }
}

class ScheduleReaders : public ::testing::Test {
protected:
    // Every site points at its own .test host, so the links in the expected listings are fixed
    // strings. The clock stands at 21:30, and single tests move it.
    void SetUp() override {
        TServery servers = DefaultServers();
        servers.Web.CeskaTelevize = "http://ct.test";
        servers.Web.KinoSvet = "http://kino.test";
        servers.Web.NationalGeographic = "http://ng.test";
        // Appended behind each National Geographic link, as the "/info" at the end of the expected
        // links shows.
        servers.Web.NationalGeographicPripona = "/info";
        servers.Web.Spektrum = "http://spektrum.test";
        servers.Web.SpektrumHome = "http://home.test";
        SetServers(servers);
        SetClockAt(21, 30);
    }
    // Puts back the real clock and the default servers so that no later test sees these.
    void TearDown() override {
        SetClock(std::nullopt);
        SetServers(DefaultServers());
    }
};

// --- Czech Television ---------------------------------------------------------------------------

TEST_F(ScheduleReaders, CzechTelevisionChannelsFromTheirSharedPage) {
    // The fixture page goes in as it is; only the channel name is converted.
    const std::string page = FixturePage("ct_program.html");
    struct Case {
        const char* channel;
        std::string listing;
    };
    // Worked lengths for ČT 1: 22:00 to 23:30 is 90 minutes, 23:30 to 00:15 over midnight is 45,
    // and 00:15 to 01:05 is 50.
    const Case cases[] = {
        // From the programme running at 21:30 on; lengths pass midnight; the last has none.
        {"ČT 1", "21:00|Vesmírná odysea|60|http://ct.test/porady/1003-vesmirna-odysea/\n"
                 "22:00|KriminálkaAnděl|90|http://ct.test/porady/1004-kriminalka/\n"
                 "23:30|Noční film|45|http://ct.test/porady/1005-film/\n"
                 "00:15|Bolkoviny|50|\n"
                 "01:05|Noční zprávy|0|http://ct.test/porady/1007-zpravy/\n"},
        {"ČT 2", "21:20|Hubble|50|http://ct.test/porady/2001-hubble/\n"
                 "22:10|Planety|0|http://ct.test/porady/2002-planety/\n"},
        // The link holding the channel's own code stays whole.
        {"ČT 24", "21:00|Události, komentáře|60|http://ct.test/porady/ct24-udalosti-komentare/\n"
                  "22:00|Hyde Park Civilizace|0|http://ct.test/porady/3002-hyde-park/\n"},
        {"ČT Sport", "21:15|Hokej: Kometa Brno – Sparta|150|http://ct.test/porady/4001-hokej/\n"
                     "23:45|Sportovní noviny|0|http://ct.test/porady/4002-noviny/\n"},
        // Déčko by day and ČT art in the evening share one channel, read once.
        {"Déčko / Art", "20:20|Koncert|100|http://ct.test/porady/6001-koncert/\n"
                        "22:00|Baletní večer|0|http://ct.test/porady/6002-balet/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const Read r = ReadWith(ReadCtSchedule, Cz(c.channel), page);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Listing(r.programmes), c.listing);
        EXPECT_EQ(r.count, static_cast<int>(r.programmes.size()));
        // Each programme carries the channel it was read for, also the combined "Déčko / Art".
        for (const TTPorad_Separ& p : r.programmes) EXPECT_EQ(p.Stanice, Cz(c.channel));
    }
}

TEST_F(ScheduleReaders, CzechTelevisionDeckoAndArtInPageOrder) {
    // Early in the morning the whole Déčko and ČT art day is still ahead, in page order, once.
    SetClockAt(5, 0);
    const Read r = ReadWith(ReadCtSchedule, Cz("Déčko / Art"), FixturePage("ct_program.html"));
    ASSERT_TRUE(r.ok);
    // Asserted, so the indexing below stays inside the list.
    ASSERT_EQ(r.count, 4);
    EXPECT_EQ(Cp1250ToUtf8(r.programmes[0].Nazev), "Kouzelná školka");
    EXPECT_EQ(r.programmes[1].Zacatek, "19:00");
    EXPECT_EQ(r.programmes[3].Zacatek, "22:00");
}

// Builds the smallest ČT 2 page: today's heading, the ct2 anchor and logo, the rows in a list, and
// the heading again, since the reader needs today's heading twice.
std::string CtPage(std::string_view rows) {
    // Converted here because the rows passed in are already CP1250 and the whole page has to be in
    // one encoding.
    const std::string heading = Cz("sobota 12. 12. 2026");
    return "<p>" + heading + "</p><a name=\"ct2\"></a><img src=\"ct2.svg\"><ul>" +
           std::string(rows) + "</ul><p>" + heading + "</p>";
}

TEST_F(ScheduleReaders, CzechTelevisionRowsBeginWithATime) {
    struct Case {
        const char* name;
        std::string rows;
        std::string listing;
    };
    const std::string time = R"(<span class="programmeTime">)";
    // A time marker not followed by a time such as 21:15 gives no programme, yet the read still
    // succeeds. Worked: 9:15 to 23:00 is 13 h 45 min, so 825.
    const Case cases[] = {
        {"time", time + "21:15</span><h4>A</h4>", "21:15|A|0|\n"},
        {"word in front of the colon", time + "Pozor: změna</span><h4>A</h4>", ""},
        {"no colon", time + "2115</span><h4>A</h4>", ""},
        {"nothing in front of the tag", time + "<b>21:15</b><h4>A</h4>", ""},
        // A one-digit hour does not take the tag behind it into the start.
        {"one-digit hour", time + "9:15</span><h4>A</h4>" + time + "23:00</span><h4>B</h4>",
         "9:15|A|825|\n23:00|B|0|\n"},
        {"current programme", "<p>právě běží 21:10</p><h4>Běží</h4>", "21:10|Běží|0|\n"},
        {"row without a title", time + "21:15</span><h4>A", "21:15||0|\n"},
    };
    // At 5:00 nothing on the page has started, so no row is dropped as over and each case shows
    // every row it yields.
    SetClockAt(5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Always ČT 2, the channel whose anchor CtPage writes.
        const Read r = ReadWith(ReadCtSchedule, Cz("ČT 2"), CtPage(Cz(c.rows)));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Listing(r.programmes), c.listing);
    }
}

TEST_F(ScheduleReaders, CzechTelevisionNeedsTodaysHeadingTwice) {
    const std::string page = FixturePage("ct_program.html");
    // rfind finds the second of the two headings, and cutting there leaves today's heading only
    // once.
    const std::size_t last = page.rfind(Cz("sobota 12. 12. 2026"));
    EXPECT_FALSE(ReadWith(ReadCtSchedule, Cz("ČT 1"), page.substr(0, last)).ok);
    EXPECT_FALSE(ReadWith(ReadCtSchedule, Cz("ČT 1"), "").ok);

    // The next day's heading stands on the page once.
    SetClock(EncodeDate(2026, 12, 13) + EncodeTime(10, 0, 0));
    const Read r = ReadWith(ReadCtSchedule, Cz("ČT 1"), page);
    EXPECT_FALSE(r.ok);
    // The failed read has also cleared the leftover programme from ReadWith and set the count to
    // 0.
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.programmes.empty());
}

// --- Prima ZOOM ---------------------------------------------------------------------------------

TEST_F(ScheduleReaders, PrimaZoomBetweenItsHeadingAndPrimaLove) {
    // The channel name is plain ASCII, so it is passed without conversion. Worked lengths: 21:10
    // to 22:05 is 55, and 22:05 to 23:40 is 95.
    const Read r = ReadWith(ReadPrimaZoomSchedule, "Prima ZOOM", FixturePage("prima_zoom.html"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(
        Listing(r.programmes),
        "21:10|Tajemství vesmíru|55|https://zoom.iprima.cz/porady/tajemstvi-vesmiru/o-poradu\n"
        "22:05|Záhady Egypta|95|\n"
        "23:40|Oceány|0|https://zoom.iprima.cz/porady/oceany/o-poradu\n");
    EXPECT_EQ(r.count, 3);
}

TEST_F(ScheduleReaders, PrimaZoomRowsAndFailures) {
    const std::string zoom = "<h3><span>Prima ZOOM</span></h3>";
    const std::string love = "<h3><span>Prima Love</span></h3>";
    // A row read without its end time or its title comes out with an empty start and title.
    const std::string start = R"(<div class="bd-start-time">)";
    const std::string good = start + R"(22:00</div><div class="bd-end-time">23:00</div>)"
                                     R"(<div class="views-field-title">Dobrý</div>)";
    // In the broken rows an unreadable start counts as midnight, so the row runs to 22:00 for 1320
    // minutes. The read needs the Prima ZOOM heading with a Prima Love heading after it. A page
    // without the start marker still succeeds, with one empty row.
    ExpectReads(
        ReadPrimaZoomSchedule, "Prima ZOOM",
        {
            {"no end time",
             zoom + start + R"(21:00</div><div class="views-field-title">X</div>)" + good + love,
             true, "||1320|\n22:00|Dobrý|0|\n"},
            {"no title",
             zoom + start + R"(21:00</div><div class="bd-end-time">22:00</div>)" + good + love,
             true, "||1320|\n22:00|Dobrý|0|\n"},
            {"no start marker", zoom + "<p>Dnes nevysíláme</p>" + love, true, "||0|\n"},
            {"no Prima Love", zoom + good, false, ""},
            {"Prima Love only in front", love + zoom + good, false, ""},
            {"no Prima ZOOM", good + love, false, ""},
        });
}

// --- Kino Svět ----------------------------------------------------------------------------------

TEST_F(ScheduleReaders, KinoSvetProgrammesInFrontOfTheCalendar) {
    // Worked: 23:55 runs to the next film, whose empty start counts as midnight, which gives 5
    // minutes.
    const Read r = ReadWith(ReadKinoSvetSchedule, Cz("Kino Svět"), FixturePage("kino_svet.html"));
    ASSERT_TRUE(r.ok);
    // A film without its time has no start: it is not taken for one at midnight.
    EXPECT_EQ(Listing(r.programmes), "20:15|Kosmonaut|115|http://kino.test/film/102-kosmonaut\n"
                                     "22:10|Noc na Karlštejně|105|http://kino.test/film/103-noc\n"
                                     "23:55|Půlnoční kino|5|\n"
                                     "|Bez času|0|http://kino.test/film/105-bez-casu\n");
    // The empty start of the last film is not a readable time.
    EXPECT_FALSE(IsReadableStart(r.programmes.back().Zacatek));
}

TEST_F(ScheduleReaders, KinoSvetBlocksAndEmptyPages) {
    const std::string program = R"(<div class="program">)";
    // A block without an h2 title is left out whole, while a block without a time keeps an empty
    // start. A page with no blocks still succeeds, and only an empty page fails.
    ExpectReads(ReadKinoSvetSchedule, "Kino Svět",
                {
                    // A block without a title of its own does not take the next block's title.
                    {"block without a title",
                     program + R"(<span class="time">21:00</span><p>Zrušeno</p>)" + program +
                         R"(<span class="time">22:00</span><h2>B</h2>)",
                     true, "22:00|B|0|\n"},
                    {"last block without a title",
                     program + "<h2>A</h2>" + program + "<p>konec</p>", true, "|A|0|\n"},
                    {"no programmes", "<p>Program se připravuje</p>", true, ""},
                    // Nothing at all is a failed download.
                    {"empty page", "", false, ""},
                });
}

// --- National Geographic ------------------------------------------------------------------------

TEST_F(ScheduleReaders, NationalGeographicTwelveHourStarts) {
    const std::string page = FixturePage("natgeo.html");
    const Read r = ReadWith(ReadNatGeoSchedule, "National Geographic Chanel", page);
    ASSERT_TRUE(r.ok);
    // 9:00 after 2:30 PM is 21:00; 10:45 is 22:45, 12:15 after it is a quarter past midnight.
    EXPECT_EQ(Listing(r.programmes),
              "21:00|Hvězdná brána|105|http://ng.test/cz/porady/hvezdna-brana/info\n"
              "22:45|Megastavby|90|http://ng.test/cz/porady/mega-stavby/info\n"
              "00:15|Noc v muzeu|0|http://ng.test/cz/porady/noc-v-muzeu/info\n");

    // At 9:00 the morning programmes are still ahead. Worked: 14:30 runs to the 21:00 start, 6 h
    // 30 min, so 390.
    SetClockAt(9, 0);
    const Read morning = ReadWith(ReadNatGeoSchedule, "National Geographic Chanel", page);
    // At least four rows are asserted before the first four are sliced out and listed.
    ASSERT_GE(morning.count, 4);
    EXPECT_EQ(Listing({morning.programmes.begin(), morning.programmes.begin() + 4}),
              "10:00|Letecké katastrofy: Osudný let|90|"
              "http://ng.test/cz/porady/letecke-katastrofy/info\n"
              "11:30|Záchranáři|90|http://ng.test/cz/porady/zachranari/info\n"
              "13:00|Kosmos|90|http://ng.test/cz/porady/kosmos/info\n"
              "14:30|Ledové silnice|390|http://ng.test/cz/porady/ledove-silnice/info\n");
}

TEST_F(ScheduleReaders, NationalGeographicRowsAndFailures) {
    const std::string hour = R"(<li class="ScheduleDayHour">)";
    const std::string title = R"(<li class="ScheduleDayTitle" >)";
    const std::string network = R"(<li class="NatGeoNetwork">)";
    // At 5:00 every row on these pages is still ahead, so none is dropped.
    SetClockAt(5, 0);
    // An hour item that no tag closes gives an empty start, counted as midnight, so it runs to
    // 11:00 for 660 minutes. The read needs "DNES" with a network item behind it; either one
    // missing, or the two in the wrong order, fails.
    ExpectReads(
        ReadNatGeoSchedule, "National Geographic Chanel",
        {
            {"row without a tag",
             "DNES" + hour + "10:00" + hour + "11:00" + title + "B</li>" + network, true,
             "||660|\n11:00|B|0|\n"},
            {"row without a title", "DNES" + hour + "11:00<br/>" + network, true, "11:00||0|\n"},
            {"no DNES", hour + "10:00" + title + "A</li>" + network, false, ""},
            {"no network item", "DNES" + hour + "10:00" + title + "A</li>", false, ""},
            {"network item only in front", network + "DNES" + hour + "10:00" + title + "A</li>",
             false, ""},
        });
}

// --- Spektrum -----------------------------------------------------------------------------------

TEST_F(ScheduleReaders, SpektrumTodaysTable) {
    // Worked: 21:00 to 22:40 is 100 minutes, and 22:40 to 23:35 is 55.
    const Read r = ReadWith(ReadSpektrumSchedule, "Spektrum", FixturePage("spektrum.html"));
    ASSERT_TRUE(r.ok);
    // A row without "ScheduleId=" has no link.
    EXPECT_EQ(Listing(r.programmes),
              "21:00|Africká divočina|100|http://spektrum.test/TitleDetail.aspx?ScheduleId=5502\n"
              "22:40|Zprávy ze zoo|55|\n"
              "23:35|Noční obloha|0|http://spektrum.test/TitleDetail.aspx?ScheduleId=5504\n");

    // The Home page takes its links from the SpektrumHome base set in SetUp.
    const Read home =
        ReadWith(ReadSpektrumSchedule, "Spektrum Home", FixturePage("spektrum_home.html"));
    ASSERT_TRUE(home.ok);
    EXPECT_EQ(Listing(home.programmes),
              "21:00|Dům snů|90|http://home.test/TitleDetail.aspx?ScheduleId=7701\n"
              "22:30|Zahrada|0|http://home.test/TitleDetail.aspx?ScheduleId=7702\n");
}

TEST_F(ScheduleReaders, SpektrumRowsAndFailures) {
    // The heading names 12 prosince, the clock's date, and is followed by the table's header row.
    const std::string day = "<h2>12 prosince</h2><table><tr><th>Čas</th></tr>";
    SetClockAt(5, 0);
    // A first cell without its end gives an empty start, which as midnight runs to 22:00 for 1320
    // minutes. A row end standing before any row gives no programme. The read fails without
    // today's date, without the header row's end, or without the table's end.
    ExpectReads(
        ReadSpektrumSchedule, "Spektrum",
        {
            {"cell without its end",
             day + "<tr><td>21:00<td>A</tr><tr><td>22:00</td><td>B</td></tr>"
                   "</table>",
             true, "||1320|\n22:00|B|0|\n"},
            {"second cell missing", day + "<tr><td>22:00</td></tr></table>", true, "22:00||0|\n"},
            {"row end in front of the row", day + "</tr><tr><td>22:00</td><td>B</td></tr></table>",
             true, ""},
            {"no date", "<h2>13 prosince</h2><table><tr><th>x</th></tr></table>", false, ""},
            {"no heading row end", "<h2>12 prosince</h2><table></table>", false, ""},
            {"no table end", day + "<tr><td>22:00</td><td>B</td></tr>", false, ""},
        });
}

} // namespace
