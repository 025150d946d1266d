// The departures page reader: rows cut out by markers, cells split, the time filter against the
// clock, the direction list, the minutes until a departure, the request address, hostile pages.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "kinds/departures/departures_reader.h"
#include "settings/ini.h"

namespace {

const std::string kHeading = std::string("<h2>Odjezdy ze zastávky Grohova</h2><table>"_cz);

std::string Row(std::string_view direction, std::string_view time, std::string_view line,
                std::string_view vehicle) {
    return R"(<tr valign="top"><td class="smer">)" + std::string(direction) + "</td><td>" +
           std::string(time) + "</td><td>" + std::string(line) + "</td><td>" +
           std::string(vehicle) + "</td></tr>";
}

struct Read {
    bool ok = false;
    std::unique_ptr<std::string> page; // what the rows are views into
    TDepartureRows rows;
    std::vector<TTOdj_Separ> departures;
    int count = -1;
};

Read ReadPage(std::string_view page) {
    Read r;
    r.page = std::make_unique<std::string>(page);
    r.ok = ReadDepartureTable(*r.page, r.rows, r.departures, r.count);
    return r;
}

class DeparturesReader : public ::testing::Test {
protected:
    void SetUp() override { SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0)); }
    void TearDown() override {
        SetClock(std::nullopt);
        Ini = TIni{};
    }
};

TEST_F(DeparturesReader, SplitsTheFourCells) {
    struct Case {
        const char* name;
        std::string row;
        TTOdj_Separ expected;
    };
    const Case cases[] = {
        {"plain row",
         Row("Česká"_cz, "14:20", "12", R"(<img src="tram.gif">)"),
         {"14:20", "12", VehicleKind::Tram, false, std::string("Česká"_cz)}},
        // Tags inside a cell stay; only the opening cell tag goes.
        {"nested tags",
         Row("<b>Centrum</b>", "14:20", "<i>4</i>", "bus.gif bezbarier.gif"),
         {"14:20", "<i>4</i>", VehicleKind::Bus, true, "<b>Centrum</b>"}},
        // A huge cell is cut; the cells behind it are read all the same.
        {"huge cell",
         Row(std::string(100000, 'x'), "14:20", "12", "bus.gif"),
         {"14:20", "12", VehicleKind::Bus, false, std::string(kMaxCellText, 'x')}},
        {"trol and bus",
         Row("A", "1:00", "4", "trol_bus.gif"),
         {"1:00", "4", VehicleKind::Trolleybus, false, "A"}},
        {"bus before trol",
         Row("A", "1:00", "4", "bus_trol.gif"),
         {"1:00", "4", VehicleKind::Trolleybus, false, "A"}},
        {"tram and bus",
         Row("A", "1:00", "4", "tram_bus.gif"),
         {"1:00", "4", VehicleKind::Bus, false, "A"}},
        {"no vehicle word",
         Row("A", "1:00", "4", "lod.gif"),
         {"1:00", "4", VehicleKind::Tram, false, "A"}},
        {"bezbarier without .gif",
         Row("A", "1:00", "4", "bus bezbarier.png"),
         {"1:00", "4", VehicleKind::Bus, false, "A"}},
        // Cells missing from the row are empty; text in front of the first cell is ignored.
        {"two cells",
         "junk<td>A</td><td>9:15</td></tr>",
         {"9:15", "", VehicleKind::Tram, false, "A"}},
        {"unclosed cell", "<td>A</td><td>9:15", {"", "", VehicleKind::Tram, false, "A"}},
        // A cell after "</tr>" does not belong to the row.
        {"cells after the row end",
         "<td>A</td></tr><td>9:15</td>",
         {"", "", VehicleKind::Tram, false, "A"}},
        // A cell without ">" in front of its text keeps it whole.
        {"bare cell",
         "<td>A</td>9:15</td><td>7</td>",
         {"9:15", "7", VehicleKind::Tram, false, "A"}},
        {"empty row", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTOdj_Separ departure{"old", "old", VehicleKind::Bus, true, "old"};
        SplitDepartureRow(c.row, departure);
        EXPECT_EQ(departure, c.expected);
    }
}

TEST_F(DeparturesReader, KeepsTheDeparturesStillToComeInPageOrder) {
    const std::string page =
        "<html>" + kHeading + "<tr><th>Sm\xECr</th></tr>\r\n" +      // header row before the table
        Row("A", "14:05", "1", "tram.gif") + "\r\n" +                // equal to now
        Row("B", "14:04", "2", "tram.gif") + "\r\n" +                // earlier
        Row("C", "14:06", "3", "bus.gif") + "\r\n" +                 // later
        "<tr valign=\"top\"><td colspan=\"4\">V\xFDluka</td></tr>" + // no time
        Row("D", "24:00:00", "4", "tram.gif") +                      // not a time of day
        Row("E", "00:10", "5", "tram.gif") + // more than 12 hours before now: tomorrow's
        Row("G", "02:05", "7", "tram.gif") + // exactly 12 hours before now: gone
        Row("F", "23:59", "6", "trol.gif") +
        "</table><table><tr><td>X</td><td>15:00</td></tr></table>" + // a later table counts
        "<p>after the last row</p>";
    const Read r = ReadPage(page);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows.size(), 9u);
    EXPECT_EQ(r.rows.front(), Row("A", "14:05", "1", "tram.gif"));
    EXPECT_TRUE(r.rows.back().ends_with("<table><tr><td>X</td><td>15:00</td></tr>"));
    std::string kept;
    for (const TTOdj_Separ& d : r.departures) kept += d.Smer;
    EXPECT_EQ(kept, "CEFX");
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.departures.back().Odjezd, "15:00");
}

TEST_F(DeparturesReader, LineBreaksAndBreakTagsAreRemovedFirst) {
    // The row marker and the cells are split over lines and "<BR>"s; the direction keeps its
    // words joined once the "<br>" is gone.
    const std::string page = kHeading + "<tr valign=\r\n\"top\"><td>Hlavn\xED<br>n\xE1" +
                             "dra\x9E\xED</td>\n<td>14:<BR>30</td><td>9</td><td>tram</td></tr>";
    const Read r = ReadPage(page);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.departures[0].Smer, std::string("Hlavnínádraží"_cz));
    EXPECT_EQ(r.departures[0].Odjezd, "14:30");

    // The removals run in order, each over the whole text: line breaks first, then "<BR>", then
    // "<br>"; what a later removal leaves behind stays.
    const Read order = ReadPage(kHeading + Row("A<B\r\nR>B<b<BR>r>C<B<br>R>D", "15:00", "1", ""));
    ASSERT_EQ(order.count, 1);
    EXPECT_EQ(order.departures[0].Smer, "ABC<BR>D");
}

TEST_F(DeparturesReader, PagesWithoutTheTable) {
    struct Case {
        const char* name;
        std::string page;
        bool ok;
    };
    const Case cases[] = {
        {"empty page", "", false},
        {"no heading", Row("A", "15:00", "1", "tram"), false},
        // The heading is matched with its Czech letters and letter case.
        {"heading without diacritics", "Odjezdy ze zastavky" + Row("A", "15:00", "1", "tram"),
         false},
        {"rows only in front of the heading", Row("A", "15:00", "1", "tram") + kHeading, false},
        {"heading without rows", kHeading + "<tr><td>A</td></tr>", false},
        {"table without departures", kHeading + R"(<tr valign="top"><td>Nic</td></tr>)", true},
        {"row marker without a row end", kHeading + R"(<tr valign="top"><td>A</td>)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = ReadPage(c.page);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(r.departures.empty());
    }
}

TEST_F(DeparturesReader, NightDeparturesAreKeptLateInTheEvening) {
    // Just before midnight the first departures of the night are the ones to come; a time more
    // than 12 hours before now is tomorrow's.
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(23, 58, 0));
    const Read r = ReadPage(kHeading + Row("A", "23:50", "1", "") + Row("B", "23:59", "2", "") +
                            Row("C", "00:00", "3", "") + Row("D", "0:05", "N89", "bus") +
                            Row("E", "11:58", "5", "") + Row("F", "11:57", "6", ""));
    std::string kept;
    for (const TTOdj_Separ& d : r.departures) kept += d.Smer;
    EXPECT_EQ(kept, "BCDF");
    EXPECT_EQ(r.count, 4);
}

TEST_F(DeparturesReader, DirectionList) {
    struct Case {
        TPoleString list;
        const char* direction;
        bool towards;
    };
    const Case cases[] = {
        {{"Česká", "Hlavní nádraží"}, "Brno, Hlavní nádraží, nást. 3", true},
        {{"Česká", "Hlavní nádraží"}, "Česká", true},
        {{"Česká", "Hlavní nádraží"}, "česká", false},
        {{"Česká", "Hlavní nádraží"}, "Královo Pole", false},
        {{}, "Česká", false},
        {{"", ""}, "Česká", false},
        {{"", "Česká"}, "Česká", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Ini.MHD.SmerMesto.clear();
        for (const std::string& entry : c.list) Ini.MHD.SmerMesto.push_back(Utf8ToCp1250(entry));
        EXPECT_EQ(IsTowardsCity(Utf8ToCp1250(c.direction)), c.towards);
    }
}

TEST_F(DeparturesReader, MinutesUntilADepartureRoundHalvesToEven) {
    struct Case {
        int nowHour, nowMinute, nowSecond;
        const char* departure;
        int seconds, minutes;
    };
    const Case cases[] = {
        {14, 4, 30, "14:10", 330, 6},
        {14, 4, 30, "14:09", 270, 4},
        {14, 5, 0, "14:10", 300, 5},
        {14, 4, 30, "14:06", 90, 2},
        {14, 4, 30, "14:07", 150, 2},
        {14, 5, 0, "14:06", 60, 1},
        {14, 4, 31, "14:05", 29, 0},
        {14, 5, 0, "15:05", 3600, 60},
        // Either way round: a departure in the past counts its distance too.
        {14, 5, 0, "14:00", 300, 5},
        // Across midnight: more than 12 hours before now is tomorrow's.
        {23, 58, 0, "00:05", 420, 7},
        {23, 59, 30, "0:00", 30, 0},
        // More than 12 hours ahead is still today's.
        {8, 0, 0, "21:00", 46800, 780},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.departure);
        const TDateTime now =
            EncodeDate(2026, 12, 12) + EncodeTime(c.nowHour, c.nowMinute, c.nowSecond);
        EXPECT_EQ(SecondsUntilDeparture(c.departure, now), c.seconds);
        EXPECT_EQ(MinutesUntilDeparture(c.departure, now), c.minutes);
    }
}

TEST_F(DeparturesReader, RequestAddressEncodesTheStopInWindows1250) {
    const std::string base =
        "http://www.marela.cz/rezident/mhd_.php?tram=on&trol=on&bus=on&stanice_edit=";
    EXPECT_EQ(DeparturesUrl("http://www.marela.cz", "Grohova"), base + "Grohova");
    EXPECT_EQ(DeparturesUrl("http://www.marela.cz", "Náměstí Svobody"_cz),
              base + "N%E1m%ECst%ED+Svobody");
    EXPECT_EQ(DeparturesUrl("http://www.marela.cz", "A&B=C"), base + "A%26B%3DC");
    EXPECT_EQ(DeparturesUrl("http://www.marela.cz", ""), base);
}

TEST_F(DeparturesReader, HostilePagesEndQuietly) {
    // Only "<", tens of megabytes of it.
    EXPECT_FALSE(ReadPage(std::string(50 << 20, '<')).ok);
    EXPECT_TRUE(ReadPage(kHeading + R"(<tr valign="top">)" + std::string(1 << 20, '<')).ok);

    // 100 000 rows: the first 1001 are read, the rest ignored.
    std::string many = kHeading;
    for (int i = 0; i < 100000; ++i)
        many += Row("A", i < 1000 ? "14:00" : "15:00", std::to_string(i), "bus");
    const Read r = ReadPage(many);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(kMaxDepartureRows));
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.departures[0].Linka, "1000");

    // Binary garbage, with and without the markers inside it.
    std::mt19937 random(12);
    std::string garbage(1 << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    EXPECT_FALSE(ReadPage(garbage).ok);
    const std::string marked = kHeading + R"(<tr valign="top">)" + garbage + "</tr>" + garbage;
    const Read g = ReadPage(marked);
    EXPECT_TRUE(g.ok);
    EXPECT_GE(g.rows.size(), 1u);
    for (const TTOdj_Separ& d : g.departures) EXPECT_FALSE(d.Odjezd.empty());
}

} // namespace
